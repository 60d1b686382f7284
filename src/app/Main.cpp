#include "app/Program.h"
#include "core/base/Handles.h"

#include <windows.h>
#include <shellapi.h>

#include <cstddef>

// The program is portable and runs as administrator, typically from a Downloads folder where
// any web page can save a file. A DLL found there must never load into it.
//
// The load configuration asks Windows 10 1607 and later to take the DLLs the executable imports
// from System32 only. GNU ld 2.40 does not record this symbol in the image's headers itself; the
// build does it after linking. The structure is the SDK's 64-bit one, whose Reserved1 later
// headers name DependentLoadFlags.
static_assert(offsetof(IMAGE_LOAD_CONFIG_DIRECTORY64, Reserved1) == 0x4E);
extern "C" __attribute__((used)) const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used = {
    .Size = sizeof(IMAGE_LOAD_CONFIG_DIRECTORY64),
    .Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32,
};

// The C runtime's own entry point, which runs the static initialisers and then wWinMain.
extern "C" int WinMainCRTStartup();

// The image's entry point (see the link options). For loaders that ignore the load
// configuration, the imports that are not Known DLLs are delay-loaded, and this limits every
// later DLL search to System32 before any of them, or anything else, can load a library.
extern "C" int VantorelStart() {
    if (!::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) ::ExitProcess(1);
    // Programs looked for by name are not looked for in the current folder first.
    ::SetSearchPathMode(BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE | BASE_SEARCH_PATH_PERMANENT);
    return WinMainCRTStartup();
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    const Vantorel::Core::UniqueLocal owner(argv);
    std::vector<std::wstring> args;
    for (int i = 1; argv && i < count; ++i) args.emplace_back(argv[i]);
    return Vantorel::Program::Main(args);
}
