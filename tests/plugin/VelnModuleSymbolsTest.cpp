// What Veln.so exports, read from its dynamic symbol table as the dynamic linker of a host sees
// it. A host loads many plug-ins into one process: every further name the module exports could
// bind to another module's code, or another module's name to ours.
#include "PluginSession.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <elf.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
// One kept .dynsym entry. The type and visibility are already unpacked from their packed ELF
// bytes, so they compare directly with the STT_ and STV_ constants.
struct ExportedSymbol
{
    std::string name;
    unsigned char type;
    unsigned char visibility;
};

// Copies bytes out of the file image rather than casting a pointer, since an offset taken from the
// file need not be aligned for T. On false, value is left as it was.
template <typename T>
bool readAt (const std::vector<char>& file, size_t offset, T& value)
{
    // Subtracting after the first test avoids the sum offset + sizeof (T), which could wrap for a
    // huge offset. In a 100-byte file, offset 90 leaves 10 bytes, so a 64-byte header is refused
    // there.
    if (offset > file.size() || file.size() - offset < sizeof (T))
        return false;
    std::memcpy (&value, file.data() + offset, sizeof (T));
    return true;
}

/** The defined global, weak and unique symbols of a 64-bit ELF file's .dynsym; empty on any
    malformed or missing table, with `error` saying why. */
std::vector<ExportedSymbol> exportedSymbols (const char* path, std::string& error)
{
    std::ifstream in (path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, which the header read below turns into
    // an error.
    const std::vector<char> file ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());

    Elf64_Ehdr header{};
    // The identification bytes are looked at only after the header has been read in full. The
    // entry size has to match because the section loop steps by sizeof (Elf64_Shdr).
    if (!readAt (file, 0, header) || std::memcmp (header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof (Elf64_Shdr))
    {
        error = "not a 64-bit ELF file";
        return {};
    }

    std::vector<Elf64_Shdr> sections (header.e_shnum);
    for (size_t i = 0; i < sections.size(); ++i)
        if (!readAt (file, header.e_shoff + i * sizeof (Elf64_Shdr), sections[i]))
        {
            error = "section headers past the end of the file";
            return {};
        }

    for (const Elf64_Shdr& table : sections)
    {
        if (table.sh_type != SHT_DYNSYM)
            continue;
        // For a symbol table, sh_link is the section index of its string table, so it is checked
        // before it indexes sections.
        if (table.sh_link >= sections.size())
        {
            error = "the symbol table names no string table";
            return {};
        }
        const Elf64_Shdr& names = sections[table.sh_link];
        std::vector<ExportedSymbol> symbols;
        // Entry 0 is the reserved null symbol.
        for (size_t offset = sizeof (Elf64_Sym); offset + sizeof (Elf64_Sym) <= table.sh_size;
             offset += sizeof (Elf64_Sym))
        {
            Elf64_Sym symbol{};
            if (!readAt (file, table.sh_offset + offset, symbol) || symbol.st_name >= names.sh_size)
            {
                error = "a symbol past the end of its table";
                return {};
            }
            const unsigned char binding = ELF64_ST_BIND (symbol.st_info);
            // Undefined entries are names the module wants from elsewhere, and local ones do not
            // bind across modules; neither is an export.
            if (symbol.st_shndx == SHN_UNDEF || binding == STB_LOCAL)
                continue;
            const char* name = file.data() + names.sh_offset + symbol.st_name;
            // The length is capped at what remains of the string table after st_name, so a name
            // without a terminator ends with the table.
            symbols.push_back ({ std::string (name, strnlen (name, names.sh_size - symbol.st_name)),
                                 static_cast<unsigned char> (ELF64_ST_TYPE (symbol.st_info)),
                                 static_cast<unsigned char> (ELF64_ST_VISIBILITY (symbol.st_other)) });
        }
        // The first SHT_DYNSYM section decides the result; later sections are not examined.
        return symbols;
    }
    error = "no dynamic symbol table";
    return {};
}

// A name the demangler rejects is returned unchanged, so the failure message still lists it.
std::string demangled (const std::string& name)
{
    int status = 0;
    char* readable = abi::__cxa_demangle (name.c_str(), nullptr, nullptr, &status);
    const std::string result = status == 0 && readable != nullptr ? readable : name;
    // The demangler allocates its result with malloc and the caller owns it. It is freed only
    // after the text is copied, and freeing null does nothing.
    std::free (readable);
    return result;
}
}  // namespace

TEST (VelnModule, ExportsItsTwoVst2EntryPointsAndNothingElse)
{
    std::string error;
    const auto symbols = exportedSymbols (PluginSession::modulePath(), error);
    ASSERT_TRUE (error.empty()) << error;

    std::set<std::string> entryPoints;
    std::string others;
    for (const auto& s : symbols)
    {
        if (s.name == "VSTPluginMain" || s.name == "main")
        {
            entryPoints.insert (s.name);
            EXPECT_EQ (s.type, STT_FUNC) << s.name;
            EXPECT_EQ (s.visibility, STV_DEFAULT) << s.name;
        }
        else
        {
            others += "\n  " + demangled (s.name);
        }
    }
    // The set comparison catches a missing entry point, while the string of other names catches an
    // extra one; neither check alone would pin the export list.
    EXPECT_EQ (entryPoints, (std::set<std::string>{ "VSTPluginMain", "main" }));
    EXPECT_TRUE (others.empty()) << symbols.size() << " exported symbols; besides the entry points:" << others;
}
