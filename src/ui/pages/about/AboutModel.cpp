#include "ui/pages/about/AboutModel.h"

#include "core/base/Product.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/pages/PageTable.h"

namespace Vantorel::Ui::AboutModel {

const std::array<Feature, 8>& Features() {
    const auto icon = [](int page) { return PageSlots()[static_cast<size_t>(page)].icon; };
    using namespace PageIndex;
    static const std::array<Feature, 8> features = {{
        {icon(Programs), L"Installed programs & batch uninstall",
         L"Lists 64/32-bit, per-user and orphan/broken MSI entries. Persistent checkboxes across searches, silent "
         L"batch queue with Stop control, and automatic leftover scanning."},
        {icon(WindowsApps), L"Windows apps (Store / AppX)",
         L"Lists and removes Microsoft Store and preinstalled AppX packages for the current user or all users."},
        {CommonIcons::ShieldAlert, L"Bundled apps & Safe Mode helper",
         L"Detects bundled software and leftover services/drivers, stops active processes, runs vendor uninstallers, "
         L"and can schedule a one-time Safe Mode reboot with automatic normal-boot restoration."},
        {icon(ForcedUninstall), L"Forced uninstall & MSI Product Code",
         L"Finds and cleans traces of half-removed or broken apps by name, folder, executable, or MSI Product Code "
         L"({GUID} / 32-char packed ID)."},
        {icon(WindowsOptimizer), L"Windows optimizer",
         L"Transparent 4-part toolkit: Quick cleanup (including browser caches without touching passwords/cookies), "
         L"Startup manager synced with Task Manager, 12 reversible Windows tweaks with .reg backup, and SSD TRIM / "
         L"SFC / DISM maintenance."},
        {icon(DiskUsage), L"Disk usage analyzer",
         L"Fast read-only drive or folder analyzer with interactive Treemap and Sunburst views, largest-items list, "
         L"and safe handling for Windows-managed storage."},
        {icon(StubbornFiles), L"Stubborn files remover",
         L"Read-only deletion diagnostics, Windows Restart Manager process detection, ACL ownership reset, extended "
         L"\\\\?\\ path handling (long paths, reserved names, trailing dots/spaces), and reboot-time deletion."},
        {icon(BackupsAndLog), L"Automatic backups & safety guardrails",
         L"Every removed or modified registry key/value is backed up as a standard .reg file before changes. "
         L"Critical Windows folders, shared keys and system services are strictly protected."},
    }};
    return features;
}

std::wstring BuildLine(std::wstring_view portable) {
    using namespace Core::Product;
    return std::wstring(Build) + L" \u2022 " + Architecture + L" \u2022 Windows 10 / 11 \u2022 " + std::wstring(portable);
}

std::wstring MailLink() { return std::wstring(L"mailto:") + Core::Product::Email; }

}  // namespace Vantorel::Ui::AboutModel
