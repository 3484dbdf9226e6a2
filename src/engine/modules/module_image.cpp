#include "engine/modules/module_image.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/format.h"

namespace Engine::ModuleImage {
namespace {

constexpr std::string_view kMagic = "MZ";
constexpr std::uint64_t kFormatVersion = 1;
constexpr std::size_t kVersionSize = 6;
constexpr std::size_t kLengthSize = 8;
constexpr std::size_t kStampSize = kHeaderSize - kMagic.size() - kVersionSize - kLengthSize;

std::string LittleEndian(std::uint64_t number, std::size_t size) {
  std::string bytes;
  for (; bytes.size() < size; number >>= 8) bytes += static_cast<char>(number & 0xff);
  return bytes;
}

void Expect(bool holds, const std::string& problem) {
  // Content: it arrived whole, since its digest matched, and fetching it again brings the same.
  if (!holds) throw Error(ErrorKind::Content, "the module image is refused: " + problem);
}

using ElfHeader = ElfW(Ehdr);
using Segment = ElfW(Phdr);

/// A range of bytes, in the file or in memory.
struct Span {
  std::uint64_t begin;
  std::uint64_t size;

  std::uint64_t End() const { return begin + size; }
  /// Without overflow, for any numbers.
  bool Within(std::uint64_t end) const { return begin <= end && size <= end - begin; }
};

/// The ELF header of the engine's own library, which is mapped at its start. A module must be of
/// the same kind, since it is loaded into the same process.
ElfHeader OwnHeader() {
  static const char anchor = 0;
  Dl_info info{};
  if (dladdr(&anchor, &info) == 0 || !info.dli_fbase) {
    throw Error(ErrorKind::InvalidOperation, "the engine cannot find its own library");
  }
  ElfHeader own;
  std::memcpy(&own, info.dli_fbase, sizeof own);
  return own;
}

/// Copied out, since the bytes need not be aligned for it.
template <typename T>
T Read(std::string_view bytes, std::uint64_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

/// The memory that the loaded segments fill, as ranges that neither touch nor overlap, in order.
std::vector<Span> MappedMemory(const std::vector<Segment>& segments) {
  std::vector<Span> loaded;
  for (const Segment& segment : segments) {
    if (segment.p_type == PT_LOAD) loaded.push_back({segment.p_vaddr, segment.p_memsz});
  }
  std::ranges::sort(loaded, {}, &Span::begin);
  std::vector<Span> merged;
  for (const Span& span : loaded) {
    if (!merged.empty() && span.begin <= merged.back().End()) {
      merged.back().size = std::max(merged.back().End(), span.End()) - merged.back().begin;
    } else {
      merged.push_back(span);
    }
  }
  return merged;
}

bool IsMapped(const std::vector<Span>& memory, const Span& span) {
  const auto after = std::ranges::upper_bound(memory, span.begin, {}, &Span::begin);
  return after != memory.begin() && span.Within(std::prev(after)->End());
}

/// Segments whose bytes the system's loader, or later the unwinder, reads in memory.
bool IsReadInMemory(std::uint32_t type) {
  return type == PT_DYNAMIC || type == PT_PHDR || type == PT_TLS || type == PT_NOTE ||
         type == PT_GNU_PROPERTY || type == PT_GNU_EH_FRAME;
}

/// Refuses a shared object of another kind than this process, and one whose segments the system's
/// loader would map past the end of its bytes, or read where it maps nothing. The loader does both
/// without a word, and the process dies at the first touch of such a page.
void CheckSharedObject(std::string_view bytes) {
  Expect(bytes.size() >= sizeof(ElfHeader), "its shared object is shorter than an ELF header");
  const auto header = Read<ElfHeader>(bytes, 0);
  Expect(std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0,
         "its shared object is not in the ELF format");
  const ElfHeader own = OwnHeader();
  Expect(header.e_ident[EI_CLASS] == own.e_ident[EI_CLASS] &&
             header.e_ident[EI_DATA] == own.e_ident[EI_DATA],
         "its shared object is for a machine of another word size or byte order");
  Expect(header.e_machine == own.e_machine,
         Format("its shared object is for ELF machine {0}, and this one is {1}", header.e_machine,
                own.e_machine));
  Expect(header.e_type == ET_DYN, "its shared object is an ELF file of another type");
  Expect(header.e_phentsize == sizeof(Segment) && header.e_phnum > 0,
         "its shared object has no table of segments");

  const Span table{header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(Segment)};
  const auto cutShort = [&](const char* what, const Span& span) {
    return Format(
        "its shared object is cut short: it has {0} bytes, and {1} takes {2} from byte {3}",
        bytes.size(), what, span.size, span.begin);
  };
  Expect(table.Within(bytes.size()), cutShort("its table of segments", table));
  std::vector<Segment> segments;
  for (std::uint64_t at = table.begin; at < table.End(); at += sizeof(Segment)) {
    segments.push_back(Read<Segment>(bytes, at));
  }
  for (const Segment& segment : segments) {
    const Span inFile{segment.p_offset, segment.p_filesz};
    Expect(inFile.Within(bytes.size()), cutShort("a segment", inFile));
  }
  const std::vector<Span> memory = MappedMemory(segments);
  Expect(!memory.empty(), "its shared object has no segment to load");
  for (const Segment& segment : segments) {
    Expect(!IsReadInMemory(segment.p_type) || IsMapped(memory, {segment.p_vaddr, segment.p_memsz}),
           "its shared object has a segment outside the memory that it loads");
  }
}

}  // namespace

std::string Pack(std::string_view sharedObject) {
  return std::string(kMagic)
      .append(LittleEndian(kFormatVersion, kVersionSize))
      .append(LittleEndian(sharedObject.size(), kLengthSize))
      .append(HeaderStamp().substr(0, kStampSize))
      .append(sharedObject);
}

std::string_view Unpack(std::string_view image) {
  Expect(image.size() >= kHeaderSize && image.starts_with(kMagic), "it has no header");
  const std::string_view sharedObject = image.substr(kHeaderSize);
  std::string_view header = image.substr(kMagic.size());
  const auto nextIs = [&header](std::string_view expected) {
    const bool matches = header.starts_with(expected);
    header.remove_prefix(expected.size());
    return matches;
  };
  Expect(nextIs(LittleEndian(kFormatVersion, kVersionSize)), "its format is of another version");
  Expect(nextIs(LittleEndian(sharedObject.size(), kLengthSize)),
         "its length is not the one in its header");
  Expect(nextIs(HeaderStamp().substr(0, kStampSize)),
         "it was built against other headers than this app; build it again");
  CheckSharedObject(sharedObject);
  return sharedObject;
}

}  // namespace Engine::ModuleImage
