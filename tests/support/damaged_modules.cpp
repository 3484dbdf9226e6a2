/*
 * Makes faulty test modules by unpacking one good shared object, changing a few bytes in a copy,
 * and packing the result again. The editors find a header, segment or dynamic entry by its file
 * offset and hand a typed copy to a callback. They rely on well-formed input, so edits start from
 * the undamaged bytes and not from an already damaged module. The two lists pair the images with
 * the text expected to be reported: one for refusals by inspection, one for crashes in the loader.
 */
#include "support/damaged_modules.h"

#include <elf.h>
#include <link.h>

#include <cstring>
#include <functional>
#include <random>

#include "engine/base/format.h"
#include "engine/modules/module_image.h"
#include "support/site.h"

namespace Testing {
namespace {

using namespace Engine;
using Header = ElfW(Ehdr);
using Segment = ElfW(Phdr);

// The value is copied out and back with memcpy because the offset need not be aligned for T.
// `bytes` is taken by value, so the caller's string stays as it was. The offset plus sizeof(T)
// must lie within it.
template <typename T>
std::string Edited(std::string bytes, std::size_t offset, const std::function<void(T&)>& edit) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  edit(value);
  std::memcpy(bytes.data() + offset, &value, sizeof value);
  return bytes;
}

std::string WithHeader(const std::string& bytes, const std::function<void(Header&)>& edit) {
  return Edited<Header>(bytes, 0, edit);
}

/// With the last segment of this type changed.
std::string WithSegment(const std::string& bytes, std::uint32_t type,
                        const std::function<void(Segment&)>& edit) {
  Header header;
  std::memcpy(&header, bytes.data(), sizeof header);
  // Zero stands for not found: the file begins with its ELF header, so no entry of the segment
  // table lies there.
  std::size_t last = 0;
  for (std::size_t i = 0; i < header.e_phnum; ++i) {
    const std::size_t at = header.e_phoff + i * sizeof(Segment);
    Segment segment;
    std::memcpy(&segment, bytes.data() + at, sizeof segment);
    if (segment.p_type == type) last = at;
  }
  if (last == 0) throw Error(ErrorKind::MissingKey, Format("the module has no segment {0}", type));
  return Edited<Segment>(bytes, last, edit);
}

/// With the value of the first entry of the dynamic section with this tag changed.
std::string WithDynamicEntry(const std::string& bytes, std::int64_t tag,
                             const std::function<void(ElfW(Dyn) &)>& edit) {
  Header header;
  std::memcpy(&header, bytes.data(), sizeof header);
  for (std::size_t i = 0; i < header.e_phnum; ++i) {
    Segment segment;
    std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof(Segment), sizeof segment);
    if (segment.p_type != PT_DYNAMIC) continue;
    // The section is walked by its offset in the file, not by p_vaddr, since these bytes are the
    // file and not a loaded image.
    for (std::size_t at = segment.p_offset; at < segment.p_offset + segment.p_filesz;
         at += sizeof(ElfW(Dyn))) {
      ElfW(Dyn) entry;
      std::memcpy(&entry, bytes.data() + at, sizeof entry);
      if (entry.d_tag == tag) return Edited<ElfW(Dyn)>(bytes, at, edit);
    }
  }
  throw Error(ErrorKind::MissingKey, Format("the module has no dynamic entry {0}", tag));
}

std::string Whole() { return std::string(ModuleImage::Unpack(ReadFile(ModuleImageFile("first")))); }

}  // namespace

std::vector<DamagedModule> ModulesThatCrashTheLoader() {
  const std::string whole = Whole();
  // Adds 2^40, one TiB, to an address in the dynamic section; the table itself stays where it was.
  const auto farAway = [](ElfW(Dyn) & entry) { entry.d_un.d_ptr += std::uint64_t{1} << 40; };
  std::vector<DamagedModule> damaged = {
      {"StringTableFarAway", WithDynamicEntry(whole, DT_STRTAB, farAway),
       "ended with signal 11 (Segmentation fault)"},
      {"SymbolTableFarAway", WithDynamicEntry(whole, DT_SYMTAB, farAway),
       "ended with signal 11 (Segmentation fault)"},
      {"HashTableFarAway", WithDynamicEntry(whole, DT_GNU_HASH, farAway),
       "ended with signal 11 (Segmentation fault)"},
      {"RelocationsOfAnotherKind",
       WithDynamicEntry(whole, DT_PLTREL, [](ElfW(Dyn) & entry) { entry.d_un.d_val = DT_REL; }),
       "Assertion `info[DT_PLTREL]->d_un.d_val == DT_RELA' failed!"},
      {"RelocationsOfAnotherSize",
       WithDynamicEntry(whole, DT_RELAENT, [](ElfW(Dyn) & entry) { entry.d_un.d_val = 1; }),
       "Assertion `info[DT_RELAENT]->d_un.d_val == sizeof (ElfW(Rela))' failed!"},
  };
  // Until here `image` holds the bare shared object; packing comes last because the edits work on
  // unpacked bytes.
  for (DamagedModule& module : damaged) module.image = ModuleImage::Pack(module.image);
  return damaged;
}

std::vector<DamagedModule> DamagedModules() {
  const std::string whole = Whole();
  const std::size_t size = whole.size();
  std::string noise(4096, '\0');
  // The engine has its default seed, so the noise is the same in every run.
  std::ranges::generate(noise, std::independent_bits_engine<std::mt19937, 8, unsigned>());

  // Several sizes sit right at the limits. The segment's p_offset + p_filesz comes to size + 1,
  // one byte too many; the moved table has room for one entry, so a second would lie past the end;
  // the cut header lacks its last byte.
  std::vector<DamagedModule> damaged = {
      {"CutToATenth", whole.substr(0, size / 10),
       Format("is cut short: it has {0} bytes, and a segment", size / 10)},
      {"CutWithinItsHeader", whole.substr(0, sizeof(Header) - 1), "is shorter than an ELF header"},
      {"SegmentPastTheEnd",
       WithSegment(whole, PT_LOAD,
                   [&](Segment& load) { load.p_filesz = size - load.p_offset + 1; }),
       "is cut short"},
      {"SegmentTablePastTheEnd",
       WithHeader(whole, [&](Header& header) { header.e_phoff = size - sizeof(Segment); }),
       Format("is cut short: it has {0} bytes, and its table of segments", size)},
      {"DynamicSectionOutsideItsMemory",
       WithSegment(whole, PT_DYNAMIC,
                   [](Segment& dynamic) { dynamic.p_vaddr += std::uint64_t{1} << 40; }),
       "has a segment outside the memory that it loads"},
      {"OtherMachine",
       WithHeader(whole,
                  [](Header& header) {
                    // Swaps the two machines, so the result is foreign whichever of them the
                    // module was built for.
                    header.e_machine = header.e_machine == EM_AARCH64 ? EM_X86_64 : EM_AARCH64;
                  }),
       "is for ELF machine"},
      {"OtherWordSize",
       WithHeader(whole,
                  [](Header& header) {
                    header.e_ident[EI_CLASS] =
                        header.e_ident[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
                  }),
       "is for a machine of another word size"},
      {"Executable", WithHeader(whole, [](Header& header) { header.e_type = ET_EXEC; }),
       "is an ELF file of another type"},
      {"Garbage", noise, "is not in the ELF format"},
  };
  for (DamagedModule& module : damaged) {
    module.image = ModuleImage::Pack(module.image);
    module.problem = "the module image is refused: its shared object " + module.problem;
  }
  return damaged;
}

}  // namespace Testing
