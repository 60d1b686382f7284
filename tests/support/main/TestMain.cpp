// Entry point of every Windows test executable.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

namespace {

// "  at ui_tests.exe+0x9f430": the module and the offset in it, which the test harness turns
// into function, file and line (the module may not sit at its preferred address).
void PrintFrame(DWORD64 address) {
    HMODULE module = nullptr;
    wchar_t path[MAX_PATH] = L"?";
    if (::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<LPCWSTR>(address), &module))
        ::GetModuleFileNameW(module, path, MAX_PATH);
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p)
        if (*p == L'\\' || *p == L'/') name = p + 1;
    std::fprintf(stderr, "  at %ls+0x%llx\n", name,
                 static_cast<unsigned long long>(address - reinterpret_cast<DWORD64>(module)));
}

// Walks the stack of the faulting thread from the context the exception recorded. Nothing
// here allocates: the heap may be what broke.
void PrintStack(const CONTEXT& faulted) {
    CONTEXT context = faulted;
    for (int frame = 0; frame < 32 && context.Rip != 0; ++frame) {
        PrintFrame(context.Rip);
        DWORD64 imageBase = 0;
        PRUNTIME_FUNCTION function = ::RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
        if (!function) {  // a leaf function: the return address is on top of the stack
            context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
            context.Rsp += 8;
            continue;
        }
        void* handlerData = nullptr;
        DWORD64 establisher = 0;
        ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData, &establisher,
                           nullptr);
    }
}

// A crash ends the run with a line and the stack in the log instead of a debugger window.
LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
    std::fprintf(stderr, "test crashed: exception 0x%08lX\n",
                 static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
    PrintStack(*info->ContextRecord);
    std::fflush(stderr);
    ::ExitProcess(3);
}

// Windows (and Wine) swallow an access violation inside a window procedure: the test then
// hangs in an endless WM_PAINT instead of crashing. Name every first-chance one.
LONG WINAPI OnFirstChance(EXCEPTION_POINTERS* info) {
    if (info->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) {
        std::fprintf(stderr, "first-chance access violation at %p\n", info->ExceptionRecord->ExceptionAddress);
        PrintFrame(reinterpret_cast<DWORD64>(info->ExceptionRecord->ExceptionAddress));
        std::fflush(stderr);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// Tells the test harness which process ids are test programs (a test may start a copy of its
// own program): it fails a suite on the heap warnings of these processes only, not on those of
// Wine's own services.
void RecordProcessId() {
    wchar_t file[MAX_PATH];
    const DWORD length = ::GetEnvironmentVariableW(L"VANTOREL_TEST_PID_FILE", file, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    HANDLE handle = ::CreateFileW(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    char line[16];
    const int size = std::snprintf(line, sizeof line, "%04lx\n", static_cast<unsigned long>(::GetCurrentProcessId()));
    DWORD written = 0;
    ::WriteFile(handle, line, static_cast<DWORD>(size), &written, nullptr);
    ::CloseHandle(handle);
}

}  // namespace

int main(int argc, char** argv) {
    RecordProcessId();
    ::SetUnhandledExceptionFilter(OnCrash);
    ::AddVectoredExceptionHandler(1, OnFirstChance);
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
