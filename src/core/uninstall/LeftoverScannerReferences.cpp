// The Moderate areas: what still points at the program's files. Each reads its shared area of
// the run (ScanSources) and keeps what the current target's folders or fragments claim.
#include "core/uninstall/LeftoverScanner.h"

#include "core/base/PathUtil.h"
#include "core/support/Cancel.h"

#include <algorithm>

namespace Vantorel::Core {
namespace {

const RegLoc kServices(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services");

constexpr uint32_t kKernelDriver = 0x1;
constexpr uint32_t kFileSystemDriver = 0x2;

}  // namespace

void LeftoverScanner::ScanShortcuts() {
    if (match_.TargetDirs().empty() && match_.Markers().empty()) return;
    for (const auto& shortcut : sources_.Shortcuts()) {
        ThrowIfStopped(token_);
        const auto& programs = shortcut.Programs;
        if (std::any_of(programs.begin(), programs.end(), [&](const std::wstring& p) { return PathHit(p); }))
            AddFile(shortcut.Path, LeftoverReason::Shortcut, true, false);
    }
}

void LeftoverScanner::ScanServices() {
    const ISet known(current_->KnownServices.begin(), current_->KnownServices.end());
    for (const auto& service : sources_.Services()) {
        ThrowIfStopped(token_);
        const bool isKnown = known.contains(service.Name);
        const bool dllHit = PathHit(service.ServiceDll);
        if (!isKnown && !dllHit && !PathHit(service.Program)) continue;
        const std::wstring executable =
            PathUtil::ExtractExecutable(PathUtil::FromNtPath(service.ImagePath), true).value_or(service.Program);
        // The shared service host runs many services; only its DLL tells whose one is.
        if (!isKnown && !dllHit && Text::IEndsWith(executable, L"svchost.exe")) continue;
        Leftover item;
        item.Kind = LeftoverKind::Service;
        item.ServiceName = service.Name;
        item.Key = kServices.Child(service.Name);
        item.Path = executable;
        item.Reason = isKnown ? LeftoverReason::KnownService : LeftoverReason::ProgramService;
        item.Certain = true;
        Add(std::move(item));
        if ((service.Type & (kKernelDriver | kFileSystemDriver)) && current_->RemoveDriverFiles &&
            PathUtil::FileExists(executable))
            AddFile(executable, LeftoverReason::Driver, true, true);
    }
}

void LeftoverScanner::ScanTasks() {
    for (const auto& task : sources_.Tasks()) {
        ThrowIfStopped(token_);
        const auto& programs = task.Programs;
        const bool hit = std::any_of(programs.begin(), programs.end(), [&](const std::wstring& p) { return PathHit(p); });
        if (!hit && match_.NameMatch(task.FileName) != 2) continue;
        Leftover item;
        item.Kind = LeftoverKind::Task;
        item.TaskPath = task.TaskPath;
        item.Path = task.File;
        item.Reason = LeftoverReason::ScheduledTask;
        // A task found by a generic name alone ("Updater") may be any vendor's.
        item.Certain = hit || !LeftoverMatch::IsGenericKey(PathUtil::Key(task.FileName));
        Add(std::move(item));
    }
}

void LeftoverScanner::ScanPathValues() {
    for (const auto& value : sources_.PathValues()) {
        ThrowIfStopped(token_);
        if (PathHit(value.Tested)) AddValue(value.Key, value.Name, value.Reason, true);
    }
    for (const auto& appPath : sources_.AppPaths()) {
        ThrowIfStopped(token_);
        // The key belongs to the program it starts: a "Path" list naming this program's folder
        // beside another program's file is that other program's search path. Only a key that
        // starts nothing is judged by its folders.
        if (PathHit(appPath.Program.empty() ? appPath.Folders : appPath.Program))
            AddKey(appPath.Key, LeftoverReason::AppPath, true);
    }
}

void LeftoverScanner::ScanClasses() {
    for (const auto& clsid : sources_.Clsids()) {
        ThrowIfStopped(token_);
        if (!PathHit(clsid.Server)) continue;
        AddKey(clsid.Key, LeftoverReason::ComClass, true);
        clsids_.insert(clsid.Name);
    }
    for (const auto& type : sources_.Classes()) {
        ThrowIfStopped(token_);
        // An open command that starts another program makes the type that program's, whatever its icon.
        if (!PathHit(type.Command.empty() ? type.Icon : type.Command)) continue;
        if (type.IsApplication) {
            AddKey(type.Key, LeftoverReason::FileAssociation, true);
            continue;
        }
        const std::wstring key = PathUtil::Key(type.Name);
        auto contains = [&](const std::wstring& part) { return key.find(part) != std::wstring::npos; };
        const bool certain =
            match_.NameMatch(std::wstring_view(type.Name).substr(0, type.Name.find(L'.'))) == 2 ||
            std::any_of(match_.Strong.begin(), match_.Strong.end(),
                        [&](const std::wstring& s) { return s.size() >= 4 && contains(s); }) ||
            std::any_of(match_.ExeNames.begin(), match_.ExeNames.end(), contains) || !match_.Markers().empty();
        AddKey(type.Key, LeftoverReason::FileType, certain);
    }
    ScanShellHandlers();
}

void LeftoverScanner::ScanShellHandlers() {
    if (clsids_.empty()) return;
    for (const auto& handler : sources_.ShellHandlers()) {
        if (!clsids_.contains(handler.Clsid)) continue;
        if (handler.IsValue) AddValue(handler.Key, handler.ValueName, LeftoverReason::ExplorerExtension, true);
        else AddKey(handler.Key, LeftoverReason::ExplorerExtension, true);
    }
}

}  // namespace Vantorel::Core
