// The settings file's text: what a line means and what Save writes (built on every platform).
#include "core/base/Settings.h"

#include "core/support/Text.h"

namespace Vantorel::Core {

void Settings::ResetToDefaults() {
    IsVietnamese = false;
    IsDark = true;
    ScanMode = 1;
    RecycleBin = true;
    RestorePoint = true;
    ShowSystem = false;
    ShowUpdates = false;
}

void Settings::Apply(std::wstring_view fileText) {
    size_t start = 0;
    while (start <= fileText.size()) {
        size_t end = fileText.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos) end = fileText.size();
        const std::wstring_view line = fileText.substr(start, end - start);
        // CR LF counts as one break.
        start = (end + 1 < fileText.size() && fileText[end] == L'\r' && fileText[end + 1] == L'\n') ? end + 2 : end + 1;

        const size_t equals = line.find(L'=');
        if (equals == std::wstring_view::npos || equals == 0) continue;
        const std::wstring key = Text::ToLower(Text::Trim(line.substr(0, equals)));
        const std::wstring_view value = Text::Trim(line.substr(equals + 1));
        // A value that does not read as one of the written forms (a file cut or zero-filled by a
        // power loss) keeps the default: never a third meaning such as "off".
        auto flag = [value](std::atomic<bool>& setting) {
            if (value == L"1" || Text::IEquals(value, L"true")) setting = true;
            else if (value == L"0" || Text::IEquals(value, L"false")) setting = false;
        };
        if (key == L"language") {
            if (Text::IEquals(value, L"vi")) IsVietnamese = true;
            else if (Text::IEquals(value, L"en")) IsVietnamese = false;
        } else if (key == L"style") {
            if (Text::IEquals(value, L"light")) IsDark = false;
            else if (Text::IEquals(value, L"dark")) IsDark = true;
        } else if (key == L"scanmode") {
            if (auto mode = Text::ParseInt32(value); mode && *mode >= 0 && *mode <= 2) ScanMode = *mode;
        }
        else if (key == L"recyclebin") flag(RecycleBin);
        else if (key == L"restorepoint") flag(RestorePoint);
        else if (key == L"showsystem") flag(ShowSystem);
        else if (key == L"showupdates") flag(ShowUpdates);
    }
}

std::wstring Settings::Text() {
    auto flag = [](bool on) { return on ? L"1" : L"0"; };
    std::wstring text;
    text += std::wstring(L"Language=") + (IsVietnamese ? L"vi" : L"en") + L"\r\n";
    text += std::wstring(L"Style=") + (IsDark ? L"dark" : L"light") + L"\r\n";
    text += L"ScanMode=" + std::to_wstring(ScanMode.load()) + L"\r\n";
    text += std::wstring(L"RecycleBin=") + flag(RecycleBin) + L"\r\n";
    text += std::wstring(L"RestorePoint=") + flag(RestorePoint) + L"\r\n";
    text += std::wstring(L"ShowSystem=") + flag(ShowSystem) + L"\r\n";
    text += std::wstring(L"ShowUpdates=") + flag(ShowUpdates) + L"\r\n";
    return text;
}

}  // namespace Vantorel::Core
