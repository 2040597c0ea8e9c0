// The version carried by each library of the suite as an ELF note (owner
// "Ledgix", type 1, the version text), so that a library file says which
// release it is without exporting anything beyond its interface:
//   readelf -n ledgix.so
// A host reads the note of the library it loaded (platform/module_version.h).
#include "platform/module_version.h"
#include "version/version.h"

#define LEDGIX_NOTE_STRING(x) #x
#define LEDGIX_NOTE_NUMBER(x) LEDGIX_NOTE_STRING(x)

// name size (with its NUL), descriptor size (the version with its NUL), type;
// each part padded to four bytes.
asm(".pushsection .note.ledgix.version,\"a\",@note\n"
    "  .balign 4\n"
    "  .long 7\n"
    "  .long 2f - 1f\n"
    "  .long " LEDGIX_NOTE_NUMBER(LEDGIX_VERSION_NOTE_TYPE) "\n"
    "  .asciz \"Ledgix\"\n"
    "  .balign 4\n"
    "1:.asciz \"" LEDGIX_VERSION "\"\n"
    "2:.balign 4\n"
    ".popsection\n");
