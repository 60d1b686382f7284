// Store packages through Windows PowerShell, and their manifests and logo files on disk.
#include "core/uninstall/StoreApps.h"

#include "core/base/AppLog.h"
#include "core/base/Handles.h"
#include "core/base/LocalFile.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/processes/ScriptOutcome.h"
#include "core/support/Text.h"

namespace Vantorel::Core {
namespace {

// Manifests are a few kilobytes; a larger file is not one.
constexpr size_t kManifestLimit = 4 * 1024 * 1024;

// The names of the plain files directly in a folder, in the order the file system gives them.
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW data;
    const UniqueFindHandle find(::FindFirstFileExW(PathUtil::Combine(folder, L"*").c_str(), FindExInfoBasic, &data,
                                                   FindExSearchNameMatch, nullptr, 0));
    if (!find) return files;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.emplace_back(data.cFileName);
    } while (::FindNextFileW(find.get(), &data));
    return files;
}

}  // namespace

StoreListing StoreApps::Load(bool allUsers) {
    const auto result = Processes::PowerShell(ListScript(allUsers), ListTimeoutMs);
    StoreListing listing;
    listing.Error = ListOutcome(result.Output, result.ExitCode, result.TimedOut);
    if (listing.Error) return listing;
    listing.Apps = ParseListing(result.Output);
    for (auto& app : listing.Apps) ReadManifest(app);
    Sort(listing.Apps);
    return listing;
}

std::optional<std::wstring> StoreApps::Remove(const StoreApp& app, bool allUsers) {
    const auto result = Processes::PowerShell(RemoveScript(app.PackageFullName, allUsers), RemoveTimeoutMs);
    auto error = RemoveOutcome(result.Output, result.ExitCode, result.TimedOut);
    AppLog::Write(L"Remove-AppxPackage " + Text::OneLine(app.PackageFullName) + L": " +
                  ScriptOutcome::LogText(result.Output, error));
    return error;
}

void StoreApps::ReadManifest(StoreApp& app) {
    app.DisplayName = Friendly(app.Name);
    try {
        // The location comes from PowerShell's output: only a local drive path is read.
        const auto folder = PathUtil::Normalize(app.InstallLocation);
        if (!folder) return;
        const auto bytes = LocalFile::ReadWhole(PathUtil::Combine(*folder, L"AppxManifest.xml"), kManifestLimit);
        if (!bytes) return;
        std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        const auto fields = ParseManifest(Text::FromUtf8(text));
        if (fields.DisplayName) app.DisplayName = *fields.DisplayName;
        if (fields.Logo) {
            if (auto logo = FindScaled(*folder, *fields.Logo)) app.LogoPath = std::move(*logo);
        }
    } catch (const std::exception&) {
        // A manifest that cannot be read leaves the friendly name and no logo.
    }
}

std::optional<std::wstring> StoreApps::FindScaled(std::wstring_view installLocation, std::wstring_view logo) {
    const auto folder = PathUtil::Normalize(installLocation);
    if (!folder) return std::nullopt;
    // The manifest is the package's own text: a logo named outside the package ("..\..\x",
    // a drive path, a wildcard) is not looked for.
    const auto joined = PathUtil::Normalize(PathUtil::Combine(*folder, logo));
    if (!joined || !PathUtil::IsUnder(*joined, *folder) || !LocalFile::IsLocal(*joined)) return std::nullopt;
    if (PathUtil::FileExists(*joined)) return *joined;

    const size_t slash = joined->rfind(L'\\');
    // "C:\" keeps its backslash: "C:" alone is the drive's current folder.
    const std::wstring logoFolder = joined->substr(0, slash == 2 ? 3 : slash);
    if (!PathUtil::FolderExists(logoFolder)) return std::nullopt;
    const auto chosen = ChooseScaled(FilesIn(logoFolder), std::wstring_view(*joined).substr(slash + 1));
    if (!chosen) return std::nullopt;
    return PathUtil::Combine(logoFolder, *chosen);
}

}  // namespace Vantorel::Core
