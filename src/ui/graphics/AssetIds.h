#pragma once
// Resource ids shared by the resource script and the code; plain macros because the
// resource compiler reads this file too.

// The lowest icon id: Explorer shows the first icon group as the executable's icon.
#define IDI_APP 1
// logo.png, kept as raw bytes and decoded with GDI+.
#define IDR_LOGO 101
