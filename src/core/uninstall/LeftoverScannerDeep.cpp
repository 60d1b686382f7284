// The Advanced walk through the software registry: keys named after the program and values
// that point into it, anywhere within nine levels and 90 seconds per program. Nothing it
// finds is preselected.
#include "core/uninstall/LeftoverScanner.h"

#include "core/registry/Reg.h"
#include "core/support/Cancel.h"
#include "core/support/Invariant.h"
#include "core/uninstall/ScanRegistry.h"

namespace Vantorel::Core {

void LeftoverScanner::DeepRegistryScan() {
    const auto deadline = clock_() + DeepWalkTimeLimit;
    int64_t visits = 0;
    for (const auto& root : sources_.SoftwareRoots()) {
        const UniqueKey rootKey = root.Location.Open(false);
        if (!rootKey) continue;
        for (const auto& name : root.SubKeys) {
            if (Text::IEquals(name, L"Classes") || Text::IEquals(name, L"WOW6432Node")) continue;
            Walk(rootKey.get(), name, root.Location.Child(name), 1, visits, deadline);
        }
    }
}

void LeftoverScanner::Walk(HKEY parent, const std::wstring& name, const RegLoc& location, int depth, int64_t& visits,
                           std::chrono::steady_clock::time_point deadline) {
    ThrowIfStopped(token_);
    if (depth > DeepWalkMaxDepth || clock_() > deadline) return;
    if (++visits % DeepWalkProgressEvery == 0) Report(L" \u2022 deep registry scan \u2022 " + Invariant::Grouped(visits));
    // A link would lead the walk out of the software roots, or round in a loop, and a value
    // listed under the link's name would be deleted in the key it points to.
    const UniqueKey key = ScanRegistry::OpenSubUnlessLink(parent, name);
    if (!key) return;
    // Direct children of a root were judged by name already, and more surely.
    if (depth >= 2 && match_.NameMatch(name) == 2) {
        AddKey(location, LeftoverReason::KeyNamed, false);
        return;
    }
    ScanRegistry::ForEachValue(key.get(), [&](const std::wstring& valueName, const std::optional<std::wstring>& text) {
        const wchar_t* reason = text && PathHit(*text) ? LeftoverReason::ValueIntoFolder
                                : PathHit(valueName)   ? LeftoverReason::ValueNamedFile
                                                       : nullptr;
        if (reason) AddValue(location, valueName, reason, false);
        return true;
    });
    for (const auto& sub : Reg::SubKeys(key.get())) Walk(key.get(), sub, location.Child(sub), depth + 1, visits, deadline);
}

}  // namespace Vantorel::Core
