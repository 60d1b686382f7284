// Entry point of every Windows test executable.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

namespace {

// A crash ends the run with a line in the log instead of a debugger window.
LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
    std::fprintf(stderr, "test crashed: exception 0x%08lX\n",
                 static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
    std::fflush(stderr);
    ::ExitProcess(3);
}

// Windows (and Wine) swallow an access violation inside a window procedure: the test then
// hangs in an endless WM_PAINT instead of crashing. Name every first-chance one.
LONG WINAPI OnFirstChance(EXCEPTION_POINTERS* info) {
    if (info->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) {
        std::fprintf(stderr, "first-chance access violation at %p\n", info->ExceptionRecord->ExceptionAddress);
        std::fflush(stderr);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int main(int argc, char** argv) {
    ::SetUnhandledExceptionFilter(OnCrash);
    ::AddVectoredExceptionHandler(1, OnFirstChance);
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
