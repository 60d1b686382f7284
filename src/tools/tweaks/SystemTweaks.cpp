// The apply and revert runs, the registry operations every tweak uses, and the records of
// earlier applies.
#include "tools/tweaks/SystemTweaks.h"

#include "core/base/AppLog.h"
#include "core/base/AppPaths.h"
#include "core/backups/BackupStore.h"
#include "core/base/LocalFile.h"
#include "core/base/PathUtil.h"
#include "core/base/TestSeam.h"
#include "core/registry/Reg.h"
#include "core/support/Invariant.h"
#include "core/support/Text.h"
#include "core/base/WinError.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace Vantorel::Core {
namespace {

constexpr const wchar_t* kApplyTitle = L"Windows Optimizer Apply";
constexpr const wchar_t* kRevertTitle = L"Windows Optimizer Revert";
constexpr size_t kMaxStateBytes = 1u << 20;


std::wstring Place(const RegLoc& location, std::wstring_view name) {
    return location.HiveShort() + L"\\" + location.Path + L" -> " + std::wstring(name);
}

[[noreturn]] void Fail(const std::wstring& what, LONG code) {
    throw std::runtime_error(Text::ToUtf8(what + L": " + ErrorMessage(static_cast<DWORD>(code))));
}

std::wstring Describe(const RegValue& value) {
    if (value.AsDword()) return L"DWORD";
    if (value.AsString()) return L"String";
    return L"Value";
}

std::wstring Shown(const RegValue& value) {
    if (const auto number = value.AsDword()) return Invariant::Integer(*number);
    if (const auto text = value.AsString()) return *text;
    return L"(type " + Invariant::Integer(value.Type) + L", " + Invariant::Integer(static_cast<int64_t>(value.Data.size())) +
           L" bytes)";
}

uint64_t RunClock() {
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    return (uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
}

// Runs one step over every item under one backup.
TweakRunResult Run(std::vector<TweakItem>& items, const wchar_t* title, bool apply, std::stop_token token) {
    BackupSession session(std::wstring{title});
    TweakRun run(session, SystemTweaks::EarlierApplies(), apply);
    TweakRunResult result;
    result.BackupFolder = session.Folder();
    const std::wstring done = apply ? L"Optimizer applied: " : L"Optimizer reverted: ";
    const std::wstring failed = apply ? L"Optimizer apply failed [" : L"Optimizer revert failed [";
    for (auto& item : items) {
        // Between tweaks only: one that has started finishes, and the backup keeps what it changed.
        if (token.stop_requested()) break;
        std::wstring error;
        try {
            run.Begin(item.Id);
            (apply ? item.Apply : item.Revert)(run);
            const bool inEffect = item.Detect();
            item.IsApplied = inEffect;
            // Windows may ignore a setting (a policy in force, a scheme it will not activate).
            if (apply && !inEffect) error = L"did not take effect";
        } catch (const std::exception& e) {
            error = Text::FromUtf8(e.what());
        } catch (...) {
            error = L"unknown error";
        }
        for (const auto& note : run.TakeNotes()) {
            result.Notes.push_back(item.Title + L": " + note);
            session.Info() += L"! " + Text::OneLine(note) + L"\r\n";
            AppLog::Write(L"Optimizer [" + item.Id + L"]: " + Text::OneLine(note));
        }
        if (!error.empty()) {
            result.Errors.push_back(item.Title + L": " + error);
            AppLog::Write(failed + item.Id + L"]: " + Text::OneLine(error));
            continue;
        }
        ++result.Count;
        result.NeedsExplorerRestart |= item.NeedsExplorerRestart;
        result.NeedsReboot |= item.NeedsReboot;
        AppLog::Write(done + item.Id);
    }
    session.Commit();
    return result;
}

}  // namespace

void SystemTweaks::RefreshStates(std::vector<TweakItem>& items, bool preselect) {
    for (auto& item : items) {
        try {
            item.IsApplied = item.Detect();
        } catch (...) {
            item.IsApplied = false;
        }
        if (preselect) item.Selected = item.Risk == 0 && !item.IsApplied;
    }
}

TweakRunResult SystemTweaks::ApplySelected(std::vector<TweakItem>& items, std::stop_token token) {
    return Run(items, kApplyTitle, true, std::move(token));
}

TweakRunResult SystemTweaks::RevertItems(std::vector<TweakItem>& items, std::stop_token token) {
    return Run(items, kRevertTitle, false, std::move(token));
}

RegLoc SystemTweaks::Hkcu(std::wstring_view path) {
    return RegLoc(RegHive::Users, Reg::CurrentSid().value_or(L"") + L"\\" + std::wstring(path));
}

RegLoc SystemTweaks::HkcuClasses(std::wstring_view path) {
    return RegLoc(RegHive::Users, Reg::CurrentSid().value_or(L"") + L"_Classes\\" + std::wstring(path));
}

std::optional<uint32_t> SystemTweaks::ReadDword(const RegLoc& location, std::wstring_view name) {
    const auto value = Reg::GetValue(location, name);
    return value ? value->AsDword() : std::nullopt;
}

void SystemTweaks::SetValue(const RegLoc& location, std::wstring_view name, const RegValue& value, BackupSession* session) {
    SaveFirst(location, name, L"- Set " + Describe(value) + L" " + Place(location, name) + L" = " + Shown(value), session);
    if (const LONG rc = Reg::SetValue(location, name, value); rc != ERROR_SUCCESS)
        Fail(L"Could not write " + Place(location, name), rc);
    TestSeam::Step(L"tweak.changed");
}

void SystemTweaks::SetDword(const RegLoc& location, std::wstring_view name, uint32_t value, BackupSession* session) {
    SetValue(location, name, RegValue::Dword(value), session);
}

void SystemTweaks::SetString(const RegLoc& location, std::wstring_view name, std::wstring_view value,
                             BackupSession* session) {
    SetValue(location, name, RegValue::String(value), session);
}

void SystemTweaks::DeleteValue(const RegLoc& location, std::wstring_view name, BackupSession* session) {
    SaveFirst(location, name, L"- Delete Value " + Place(location, name), session);
    if (const LONG rc = Reg::DeleteValue(location, name); rc != ERROR_SUCCESS)
        Fail(L"Could not delete " + Place(location, name), rc);
    TestSeam::Step(L"tweak.changed");
}

void SystemTweaks::DeleteKeyTree(const RegLoc& location, BackupSession* session) {
    if (!location.Exists()) return;
    if (session) {
        if (!session->SaveKey(location))
            throw std::runtime_error(Text::ToUtf8(L"Could not back up " + location.Display() + L", so it was not deleted"));
        session->Info() += L"- Delete Key " + location.HiveShort() + L"\\" + location.Path + L"\r\n";
    }
    if (const LONG rc = Reg::DeleteTree(location); rc != ERROR_SUCCESS) Fail(L"Could not delete " + location.Display(), rc);
}

void SystemTweaks::SaveFirst(const RegLoc& location, std::wstring_view name, const std::wstring& line,
                             BackupSession* session) {
    if (!session) return;
    if (!session->SaveValue(location, name))
        throw std::runtime_error(Text::ToUtf8(L"Could not back up " + Place(location, name) + L", so it was not changed"));
    session->Info() += line + L"\r\n";
}

void TweakRun::Remember(std::wstring_view what, std::wstring_view state, bool asApplied) {
    if (!records_ || made_.Recall(tweakId_, what)) return;
    std::wstring kept(state);
    if (asApplied) {
        if (auto earlier = earlier_.Recall(tweakId_, what)) kept = std::move(*earlier);
    }
    made_.Remember(tweakId_, what, kept);
    if (!made_.Recall(tweakId_, what)) return;  // not a field the file can hold; nothing to revert to
    const std::wstring file = PathUtil::Combine(session_.Folder(), TweakHistory::FileName);
    const std::string line = Text::ToUtf8(TweakHistory::Line(tweakId_, what, kept));
    const bool written = file_.IsOpen() ? file_.Append(line)
                                        : file_.Create(file, Text::ToUtf8(TweakHistory::TimeLine(RunClock())) + line);
    if (!written || !file_.Flush())
        throw std::runtime_error(Text::ToUtf8(L"Could not record the earlier state in " + file + L": " +
                                              ErrorMessage(::GetLastError()) + L", so nothing was changed"));
    TestSeam::Step(L"tweak.recorded");
}

std::optional<std::wstring> TweakRun::Recall(std::wstring_view what) {
    if (earlier_.IsDamaged(tweakId_, what)) NoteDamaged(what);
    return earlier_.Recall(tweakId_, what);
}

std::optional<std::optional<RegValue>> TweakRun::SavedByRecordingApply(std::wstring_view what, const RegLoc& location,
                                                        std::wstring_view name) {
    const auto folder = earlier_.Source(tweakId_, what);
    if (!folder) return std::nullopt;
    auto [at, added] = backups_.try_emplace(*folder);
    if (added) {
        // Checked as a restore checks it: only what administrators wrote goes into the registry.
        BackupStore::CheckedRegistry checked;
        if (!BackupStore::ReadRegistry(*folder, checked)) at->second = std::move(checked.Document);
    }
    if (!at->second) return std::nullopt;
    const RegFile::RootKey root = location.Hive == RegHive::LocalMachine ? RegFile::RootKey::LocalMachine : RegFile::RootKey::Users;
    for (const auto& key : at->second->Keys) {
        if (key.Root != root || !Text::IEquals(key.Path, location.Path)) continue;
        for (const auto& value : key.Values)
            if (Text::IEquals(value.Name, name))
                return value.Deleted ? std::optional<RegValue>()
                                     : RegValue{value.Type, std::vector<uint8_t>(value.Data.begin(), value.Data.end())};
    }
    return std::nullopt;
}

TweakRun::DamagedRecord& TweakRun::Damaged(std::wstring_view what) {
    for (auto& record : damaged_)
        if (record.What == what) return record;
    return damaged_.emplace_back(DamagedRecord{std::wstring(what)});
}

void TweakRun::NoteDamaged(std::wstring_view what) { (void)Damaged(what); }

void TweakRun::NoteRecovered(std::wstring_view what) { Damaged(what).Recovered = true; }

std::vector<std::wstring> TweakRun::TakeNotes() {
    std::vector<std::wstring> notes;
    for (const auto& record : damaged_)
        notes.push_back(L"the recorded earlier state of " + record.What + L" is damaged (cut short); " +
                        (record.Recovered ? L"the value that apply had saved in its registry backup was put back instead"
                                          : L"Windows' default was put back instead"));
    damaged_.clear();
    return notes;
}

TweakHistory SystemTweaks::EarlierApplies() {
    std::vector<std::tuple<uint64_t, std::wstring, std::wstring>> runs;
    for (const auto& backup : BackupStore::List()) {
        const std::wstring file = PathUtil::Combine(backup.Folder, TweakHistory::FileName);
        // Only what administrators wrote may decide what a revert writes into the registry.
        if (!PathUtil::FileExists(file) || !AppPaths::IsTrustedItem(backup.Folder) || !AppPaths::IsTrustedItem(file)) continue;
        const auto bytes = LocalFile::ReadWhole(file, kMaxStateBytes);
        if (!bytes) continue;
        std::wstring text = Text::FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        const uint64_t time = TweakHistory::RunTime(text).value_or(0);
        runs.emplace_back(time, std::move(text), backup.Folder);
    }
    std::stable_sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
    TweakHistory history;
    for (const auto& [time, text, folder] : runs) history.AddOlder(text, folder);
    return history;
}

}  // namespace Vantorel::Core
