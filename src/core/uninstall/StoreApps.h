#pragma once
// Installed Store (AppX) packages, listed and removed through Windows PowerShell's Appx
// commands; each package's manifest is read directly for a readable name and a logo.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Ui {
struct ImagePixels;
}

namespace Vantorel::Core {

struct StoreApp {
    std::wstring Name;               // package name, e.g. "Microsoft.WindowsCalculator"
    std::wstring DisplayName;        // the manifest's display name, or a friendly form of Name
    std::wstring PackageFullName;    // the removal key
    std::wstring PackageFamilyName;
    std::wstring Publisher;          // the publisher's common name
    std::wstring Version;            // as PowerShell prints it
    std::wstring Architecture;       // as PowerShell prints it (X64, Neutral, ...)
    std::wstring InstallLocation;
    std::wstring LogoPath;           // a logo image file; empty when none was found
    std::shared_ptr<const Ui::ImagePixels> Icon;  // the decoded logo, filled by the page
    bool IsSystem = false;           // signed by the system
    bool NonRemovable = false;

    [[nodiscard]] const std::wstring& ToString() const noexcept { return DisplayName; }
};

// One listing: the packages, or why there are none to show. A listing that failed is never an
// empty list: "no packages" and "PowerShell could not list them" read differently.
struct StoreListing {
    std::vector<StoreApp> Apps;
    std::optional<std::wstring> Error;  // set when the listing failed; Apps is then empty
};

class StoreApps {
public:
    // Main packages only (no frameworks, resources or bundles), sorted by display name.
    // Blocks for up to two minutes: call it on a worker. A failure is not logged here: the
    // caller logs it once (ListingLogLine), not at every try that fails the same way.
    [[nodiscard]] static StoreListing Load(bool allUsers);
    // The activity-log line of a failed listing, on one line.
    [[nodiscard]] static std::wstring ListingLogLine(std::wstring_view error);
    // Nothing on success, else why not (never an empty text). Blocks for up to five minutes.
    [[nodiscard]] static std::optional<std::wstring> Remove(const StoreApp& app, bool allUsers);

    // "CN=Contoso, O=Contoso" → "Contoso"; the input itself when it names no common name.
    [[nodiscard]] static std::wstring PublisherName(std::wstring_view publisher);
    // Sets DisplayName and LogoPath from the package's manifest; what cannot be read is left.
    static void ReadManifest(StoreApp& app);
    // "Microsoft.WindowsCalculator" → "Windows Calculator".
    [[nodiscard]] static std::wstring Friendly(std::wstring_view name);
    // The logo file that a manifest names, or the scaled variant that exists in its place;
    // nothing for a logo outside the package folder.
    [[nodiscard]] static std::optional<std::wstring> FindScaled(std::wstring_view installLocation,
                                                                std::wstring_view logo);

    // ---- the parts that need no system, tested on their own ----
    static constexpr int32_t ListTimeoutMs = 120'000;
    static constexpr int32_t RemoveTimeoutMs = 300'000;
    // Printed as the removal script's last line, and only when Remove-AppxPackage succeeded.
    static constexpr std::wstring_view RemovedMarker = L"Vantorel: package removed";
    // Printed as the listing script's last line, and only when Get-AppxPackage succeeded.
    static constexpr std::wstring_view ListedMarker = L"Vantorel: packages listed";

    [[nodiscard]] static std::wstring ListScript(bool allUsers);
    // The listing's package lines as records (DisplayName friendly, manifests not yet read).
    [[nodiscard]] static std::vector<StoreApp> ParseListing(std::wstring_view output);
    // Nothing when the listing printed the marker as its last line and exited with 0; else why
    // it failed, never empty: what PowerShell said besides package lines, or the time-out.
    [[nodiscard]] static std::optional<std::wstring> ListOutcome(std::wstring_view output, int32_t exitCode,
                                                                 bool timedOut);
    // The package name reaches PowerShell as Base64 data, never as script text.
    [[nodiscard]] static std::wstring RemoveScript(std::wstring_view packageFullName, bool allUsers);
    // Nothing when the run printed the marker as its last line and exited with 0; else the text
    // to show, never empty.
    [[nodiscard]] static std::optional<std::wstring> RemoveOutcome(std::wstring_view output, int32_t exitCode,
                                                                   bool timedOut);

    struct ManifestFields {
        std::optional<std::wstring> DisplayName;  // trimmed and decoded; none for a resource reference
        std::optional<std::wstring> Logo;         // trimmed, relative to the package folder
    };
    [[nodiscard]] static ManifestFields ParseManifest(std::wstring_view manifest);
    // Of the files of the logo's folder, in the order given: the variants of `fileName`
    // (name.*.ext), the 100% scale or 48-pixel one first, else the first variant.
    [[nodiscard]] static std::optional<std::wstring> ChooseScaled(const std::vector<std::wstring>& files,
                                                                  std::wstring_view fileName);
    // By display name, case ignored.
    static void Sort(std::vector<StoreApp>& apps);
};

}  // namespace Vantorel::Core
