// Runs one real durable operation of the product and ends itself with TerminateProcess at a
// chosen step of it, as a crash, a closed console or Task Manager would end it: no destructor,
// no flush, no commit. Tests then look at what the kill left behind.
//   killpoint <n> settings <from> <to>     loads the settings of one file and saves them to the other
//   killpoint <n> cleaner <item>...        removes the items ("key:<hive>\<path>",
//                                          "value:<hive>\<path>|<name>", "file:<path>"; hive HKLM
//                                          or HKU) under the backup title "Kill test"
//   killpoint <n> tweaks <id>...           applies the tweaks
// It prints the name of every step the product passes (TestSeam) and ends with exit code 77 at
// the n-th; it exits with 0 when the operation finished before, 1 on an error.
#include "core/base/Settings.h"
#include "core/base/TestSeam.h"
#include "core/support/Text.h"
#include "core/uninstall/Cleaner.h"
#include "tools/tweaks/SystemTweaks.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace Vantorel::Core;

std::atomic<long> stepsLeft{0};

void KillAtStep(const wchar_t* step) noexcept {
    const std::string name = Text::ToUtf8(step) + "\r\n";
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), name.data(), static_cast<DWORD>(name.size()), &written, nullptr);
    if (--stepsLeft == 0) ::TerminateProcess(::GetCurrentProcess(), 77);
}

RegLoc Location(std::wstring_view text) {
    if (text.starts_with(L"HKLM\\")) return RegLoc(RegHive::LocalMachine, std::wstring(text.substr(5)));
    if (text.starts_with(L"HKU\\")) return RegLoc(RegHive::Users, std::wstring(text.substr(4)));
    throw std::runtime_error("unknown hive");
}

Leftover Item(std::wstring_view argument) {
    Leftover item;
    item.Certain = item.Selected = true;
    if (argument.starts_with(L"key:")) {
        item.Kind = LeftoverKind::RegistryKey;
        item.Key = Location(argument.substr(4));
    } else if (argument.starts_with(L"value:")) {
        const size_t bar = argument.find(L'|');
        item.Kind = LeftoverKind::RegistryValue;
        item.Key = Location(argument.substr(6, bar - 6));
        item.ValueName = std::wstring(argument.substr(bar + 1));
    } else if (argument.starts_with(L"file:")) {
        item.Kind = LeftoverKind::File;
        item.Path = std::wstring(argument.substr(5));
    } else {
        throw std::runtime_error("unknown item");
    }
    return item;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        if (argc < 3) return 1;
        stepsLeft = std::stol(argv[1]);
        TestSeam::Hook = KillAtStep;
        const std::wstring operation = argv[2];
        if (operation == L"settings" && argc == 5) {
            Settings::LoadFrom(argv[3]);
            Settings::SaveTo(argv[4]);
            return 0;
        }
        if (operation == L"cleaner") {
            std::vector<Leftover> items;
            for (int i = 3; i < argc; ++i) items.push_back(Item(argv[i]));
            (void)Cleaner::Execute(items, std::wstring(L"Kill test"), false, false, nullptr);
            return 0;
        }
        if (operation == L"tweaks") {
            std::vector<TweakItem> chosen;
            for (auto& item : SystemTweaks::CreateAll())
                for (int i = 3; i < argc; ++i)
                    if (item.Id == argv[i]) chosen.push_back(std::move(item));
            (void)SystemTweaks::ApplySelected(chosen);
            return 0;
        }
        return 1;
    } catch (...) {
        return 1;
    }
}
