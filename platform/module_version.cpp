/*
 * Finds which loaded ELF module holds an address and reads that module's version text from its
 * note segments. dl_iterate_phdr hands every module to visit, which stops the walk at the first
 * module with a PT_LOAD segment covering the address and stores that module's path and version in
 * the shared Search. When no module holds the address, both fields stay empty.
 */
#include "platform/module_version.h"

#include <elf.h>
#include <link.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

struct Search {
    uintptr_t address = 0;
    ModuleVersion found;
    bool located = false;
};

bool holdsAddress(const dl_phdr_info* info, uintptr_t address) {
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        if (address >= start && address < start + segment.p_memsz) return true;
    }
    return false;
}

constexpr size_t align4(size_t n) {
    // Note names and descriptors are padded to 4-byte multiples; e.g. a 7-byte name takes 8 bytes.
    return (n + 3) & ~size_t(3);
}

std::string versionNote(const dl_phdr_info* info) {
    static const char kOwner[] = "Ledgix";
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) continue;
        const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
        const unsigned char* end = at + segment.p_memsz;
        while (end - at >= static_cast<std::ptrdiff_t>(sizeof(ElfW(Nhdr)))) {
            ElfW(Nhdr) header;
            std::memcpy(&header, at, sizeof header);
            const unsigned char* name = at + sizeof header;
            const unsigned char* descriptor = name + align4(header.n_namesz);
            const unsigned char* next = descriptor + align4(header.n_descsz);
            // The walk stops at a note that would run past the segment's end, or whose sizes are
            // so large that the pointer wraps back.
            if (next > end || next <= at) break;
            // n_namesz counts the terminating NUL, so it must equal sizeof kOwner exactly; the
            // version text ends at the first NUL or at n_descsz, whichever comes first.
            if (header.n_type == LEDGIX_VERSION_NOTE_TYPE && header.n_namesz == sizeof kOwner &&
                std::memcmp(name, kOwner, sizeof kOwner) == 0 && header.n_descsz > 0)
                return std::string(
                    reinterpret_cast<const char*>(descriptor),
                    strnlen(reinterpret_cast<const char*>(descriptor), header.n_descsz));
            at = next;
        }
    }
    return {};
}

int visit(dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<Search*>(data);
    if (!holdsAddress(info, search->address)) return 0;
    search->located = true;
    search->found.path = info->dlpi_name != nullptr ? info->dlpi_name : "";
    search->found.version = versionNote(info);
    return 1;
}

}  // namespace

ModuleVersion moduleVersion(const void* address) {
    Search search;
    search.address = reinterpret_cast<uintptr_t>(address);
    dl_iterate_phdr(visit, &search);
    return search.found;
}

}  // namespace platform
