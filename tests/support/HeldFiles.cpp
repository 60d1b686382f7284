#include "support/HeldFiles.h"

#include <stdexcept>

#include "support/Fixtures.h"
#include "support/Wait.h"

namespace Vantorel::Fixture {

HeldFiles::HeldFiles(const std::vector<std::wstring>& files) {
    const std::wstring exe = ProgramPath(L"proctree");
    pidFile_ = files.front() + L".pid";
    std::wstring commandLine = L"\"" + exe + L"\" --pidfile \"" + pidFile_ + L"\" --sleep -1";
    for (const auto& file : files) commandLine += L" --hold \"" + file + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &started))
        throw std::runtime_error("proctree did not start");
    ::CloseHandle(started.hThread);
    process_.reset(started.hProcess);
    Pid = started.dwProcessId;
    if (!WaitUntil([&] { return Exists(pidFile_); })) throw GaveUp();  // the files are held from then on
    FILETIME created{}, exited{}, kernel{}, user{};
    ::GetProcessTimes(process_.get(), &created, &exited, &kernel, &user);
    StartTime = static_cast<uint64_t>(created.dwHighDateTime) << 32 | created.dwLowDateTime;
}

HeldFiles::~HeldFiles() {
    ::TerminateProcess(process_.get(), 1);
    (void)Ends(process_.get());
    ::DeleteFileW(pidFile_.c_str());
}

bool HeldFiles::Running() const { return ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

}  // namespace Vantorel::Fixture
