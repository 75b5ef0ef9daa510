// The bytes of the default font's file (KVIM_FONT_PATH, the build machine's DejaVu Sans Bold),
// between kvim_font_start and kvim_font_end.
asm(".section .rdata,\"dr\"\n"
    ".balign 16\n"
    ".globl kvim_font_start\n"
    "kvim_font_start:\n"
    ".incbin \"" KVIM_FONT_PATH
    "\"\n"
    ".globl kvim_font_end\n"
    "kvim_font_end:\n"
    ".text\n");
