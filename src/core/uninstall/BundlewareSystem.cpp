// Looking for the families on the machine: installed programs, folders, keys and services.
#include "core/uninstall/Bundleware.h"

#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/registry/Reg.h"
#include "core/safety/Safety.h"
#include "core/support/Text.h"
#include "core/uninstall/ProgramEntry.h"
#include "core/uninstall/ProgramInventory.h"
#include "core/uninstall/ScanTarget.h"

#include <algorithm>
#include <map>

namespace Vantorel::Core {
namespace {

using ServiceList = std::vector<std::pair<std::wstring, std::optional<std::wstring>>>;

const RegLoc kServices(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services");

std::wstring EntryEvidence(const ProgramEntry& entry) {
    return entry.DisplayVersion.empty() ? entry.DisplayName : entry.DisplayName + L" " + entry.DisplayVersion;
}

bool HoldsAnyMarker(std::wstring_view path, const std::vector<std::wstring>& markers) {
    return std::ranges::any_of(markers, [&](const std::wstring& marker) { return Text::IContains(path, marker); });
}

// What the machine still holds of one family, in the order folders, keys, services.
std::vector<std::wstring> Remnants(const BundleSignature& signature, const ServiceList& services) {
    std::vector<std::wstring> found;
    for (const auto& folder : signature.Folders) {
        const auto path = PathUtil::Normalize(PathUtil::Expand(folder, true));
        if (path && PathUtil::FolderExists(*path)) found.push_back(*path);
    }
    for (const auto& written : signature.RegistryKeys) {
        const auto key = RegLoc::TryParse(written);
        if (key && key->Exists()) found.push_back(key->Display());
    }
    for (const auto& [name, image] : services) {
        const bool named = std::ranges::any_of(signature.Services, [&](const std::wstring& s) { return Text::IEquals(s, name); });
        if (named || (image && HoldsAnyMarker(*image, signature.PathMarkers))) found.push_back(L"Service " + name);
    }
    return found;
}

}  // namespace

const BundleSignature* Bundleware::Match(const ProgramEntry& entry) { return Match(entry.DisplayName, entry.Publisher); }

std::vector<std::pair<std::wstring, std::optional<std::wstring>>> Bundleware::ServicesWithImages() {
    ServiceList services;
    for (auto& name : Reg::SubKeys(kServices)) {
        auto image = Reg::GetString(kServices.Child(name), L"ImagePath");
        services.emplace_back(std::move(name), std::move(image));
    }
    return services;
}

std::vector<BundleHit> Bundleware::Detect(const std::vector<std::shared_ptr<ProgramEntry>>& entries) {
    std::map<std::wstring, BundleHit> hits;
    auto hitOf = [&](const BundleSignature& signature) -> BundleHit& {
        auto [at, added] = hits.try_emplace(signature.Id);
        if (added) {
            at->second.Signature = &signature;
            at->second.Selected = !signature.LegitButBundled;
        }
        return at->second;
    };

    for (const auto& entry : entries) {
        if (!entry || !entry->Bundle) continue;
        BundleHit& hit = hitOf(*entry->Bundle);
        hit.Entries.push_back(entry);
        // Two registrations of one product both count, even with the same text.
        hit.Evidence.push_back(EntryEvidence(*entry));
    }

    const ServiceList services = ServicesWithImages();
    for (const auto& signature : Signatures()) {
        const auto found = Remnants(signature, services);
        if (found.empty()) continue;
        BundleHit& hit = hitOf(signature);
        // Windows names folders and keys without regard to case: a family that writes one key
        // in two letter cases ("Avast Software", "AVAST Software") has found it once.
        for (const auto& text : found)
            if (std::ranges::none_of(hit.Evidence, [&](const std::wstring& e) { return Text::IEquals(e, text); }))
                hit.Evidence.push_back(text);
    }

    std::vector<BundleHit> sorted;
    sorted.reserve(hits.size());
    for (auto& [id, hit] : hits) sorted.push_back(std::move(hit));
    std::ranges::stable_sort(sorted, [](const BundleHit& a, const BundleHit& b) {
        if (a.Signature->Category != b.Signature->Category) return a.Signature->Category < b.Signature->Category;
        return Text::ICompare(a.Signature->Name, b.Signature->Name) < 0;
    });
    return sorted;
}

std::vector<ScanTarget> Bundleware::Targets(const BundleHit& hit) { return Targets(hit, {}); }

std::vector<ScanTarget> Bundleware::Targets(const BundleHit& hit,
                                            const std::vector<std::shared_ptr<ProgramEntry>>& installed) {
    std::vector<std::shared_ptr<ProgramEntry>> staying;
    for (const auto& program : installed) {
        const bool removed = std::ranges::any_of(hit.Entries, [&](const std::shared_ptr<ProgramEntry>& entry) {
            return program && entry && program->IsSameRegistration(*entry);
        });
        if (program && !removed) staying.push_back(program);
    }

    std::vector<ScanTarget> targets;
    if (hit.Entries.empty()) {
        // Only remnants were found: no uninstaller to run, the scan alone finds the traces.
        ScanTarget& target = targets.emplace_back();
        target.Name = hit.Signature->Name;
        hit.Signature->ApplyTo(target, staying);
        return targets;
    }
    const auto step = ApplyStep(std::move(staying));
    for (const auto& entry : hit.Entries) targets.push_back(ScanTarget::FromEntry(entry, step));
    return targets;
}

std::function<void(const BundleSignature&, ScanTarget&)> Bundleware::ApplyStep(
    std::vector<std::shared_ptr<ProgramEntry>> staying) {
    return [staying = std::move(staying)](const BundleSignature& signature, ScanTarget& target) {
        signature.ApplyTo(target, staying);
    };
}

std::vector<std::wstring> Bundleware::StayingFolders(const std::vector<BundleHit>& selected,
                                                     const std::vector<std::shared_ptr<ProgramEntry>>& installed) {
    std::vector<std::wstring> folders;
    for (const auto& program : installed) {
        if (!program) continue;
        const bool taken = std::ranges::any_of(selected, [&](const BundleHit& hit) {
            return std::ranges::any_of(hit.Entries, [&](const auto& own) { return own && own->IsSameRegistration(*program); });
        });
        if (taken) continue;
        // A program registered with nothing but its uninstaller has its folder found from that.
        for (auto& folder : ProgramInventory::InstallDirs(*program)) folders.push_back(std::move(folder));
        // Its icon's folder too, named after the program or not, unless it is a protected folder
        // (Program Files itself would spare the families' programs as well).
        if (const auto icon = PathUtil::ExtractExecutable(program->DisplayIcon, program->Is64()))
            if (const auto folder = ProgramInventory::SafeDirName(*icon))
                if (const auto normal = PathUtil::Normalize(*folder);
                    normal && PathUtil::FolderExists(*normal) && !Safety::CheckPath(*normal, false, false))
                    folders.push_back(*normal);
    }
    return folders;
}

std::vector<std::wstring> Bundleware::CloseProcesses(const std::vector<BundleHit>& selected,
                                                     const std::vector<std::shared_ptr<ProgramEntry>>& installed) {
    const std::vector<std::wstring> staying = StayingFolders(selected, installed);
    return Processes::KillUnder({}, ProcessFragments(selected, staying), staying);
}

bool Bundleware::OpenRemovalTool(const BundleSignature& signature) {
    // The address goes to the browser alone, as the desktop user: an elevated browser, or an
    // address that the shell could take for a program, would hand administrator rights to
    // whatever the page offers.
    if (!IsWebAddress(signature.RemovalToolUrl) || !Processes::OpensAsDesktopUser(signature.RemovalToolUrl))
        return false;
    return !Processes::OpenShell(signature.RemovalToolUrl).Error;
}

}  // namespace Vantorel::Core
