// BSTR: a length-prefixed, terminated string; the DWORD before the text holds its length in bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kernel/bstr.h"
#include "kernel/device.h"
#include "kernel/wide_text.h"
#include "oleauto.h"

namespace {

using LengthPrefix = DWORD;
constexpr size_t kLongestString = (std::numeric_limits<LengthPrefix>::max() - sizeof(OLECHAR)) / sizeof(OLECHAR);

// A string's block: the size class it came from, the length prefix, then the text; the text stays 8-aligned.
struct Block {
  uint32_t sizeClass;
  LengthPrefix length;
};
static_assert(sizeof(Block) == 8, "the text follows the prefix directly");

Block* blockOf(BSTR text) { return reinterpret_cast<Block*>(text) - 1; }

// Short strings (the object model hands out one per field read) come from free lists of a few sizes, kept
// short; the sanitizer build allocates each one, so it still sees every misuse. The lists have no destructor,
// so a string freed by a static's destructor at exit is still taken back.
constexpr size_t kClassChars = 16;  // size class N holds N * 16 characters with the terminator
constexpr size_t kPooledClasses = 8;
constexpr size_t kKeptPerClass = 64;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

struct FreeLists {
  void* first[kPooledClasses + 1];
  size_t kept[kPooledClasses + 1];
};
// Initial-exec: the kernel library is loaded with the program, and a string read costs no TLS lookup call.
thread_local FreeLists freeLists __attribute__((tls_model("initial-exec")));

// The first kept block of SIZE_CLASS, whose list is not empty, taken off it.
inline void* popBlock(uint32_t sizeClass) {
  void* block = freeLists.first[sizeClass];
  freeLists.first[sizeClass] = *static_cast<void**>(block);
  --freeLists.kept[sizeClass];
  return block;
}

void* takeBlock(uint32_t sizeClass, size_t bytes) {
  if (kPooling && sizeClass <= kPooledClasses && freeLists.first[sizeClass]) return popBlock(sizeClass);
  return std::malloc(bytes);
}

void giveBlock(Block* block) {
  const uint32_t sizeClass = block->sizeClass;
  if (kPooling && sizeClass <= kPooledClasses && freeLists.kept[sizeClass] < kKeptPerClass) {
    *reinterpret_cast<void**>(block) = freeLists.first[sizeClass];
    freeLists.first[sizeClass] = block;
    ++freeLists.kept[sizeClass];
    return;
  }
  std::free(block);
}

// Strings can outlive the device that made them (a static holding one); they are counted while one is open.
void count(bool opened) {
  if (!device::Device::isOpen()) return;
  if (opened)
    device::accounting().opened(device::Counted::String);
  else
    device::accounting().closed(device::Counted::String);
}

// BLOCK of SIZE_CLASS made a counted string of LENGTH characters: its prefix and terminator written.
inline BSTR prefixed(Block* block, uint32_t sizeClass, size_t length) {
  block->sizeClass = sizeClass;
  block->length = static_cast<LengthPrefix>(length * sizeof(OLECHAR));
  BSTR result = reinterpret_cast<BSTR>(block + 1);
  result[length] = 0;
  count(true);
  return result;
}

// A string of LENGTH characters, prefixed and terminated, its text left for the caller to write.
BSTR reserve(size_t length) {
  if (length > kLongestString) return nullptr;
  // Class 0 is for blocks too long to pool (any length when pooling is off).
  const size_t classes = (length + 1 + kClassChars - 1) / kClassChars;
  const uint32_t sizeClass = kPooling && classes <= kPooledClasses ? static_cast<uint32_t>(classes) : 0;
  const size_t chars = sizeClass ? sizeClass * kClassChars : length + 1;
  auto* block = static_cast<Block*>(takeBlock(sizeClass, sizeof(Block) + chars * sizeof(OLECHAR)));
  return block ? prefixed(block, sizeClass, length) : nullptr;
}

// A string of LENGTH characters (fewer than kClassChars * 2) of the size class it falls in, taken straight from its
// list: an empty field, or a short one (the most read), costs no size arithmetic and no call.
inline BSTR reserveShort(size_t length) {
  const uint32_t sizeClass = length < kClassChars ? 1 : 2;
  if (!kPooling || !freeLists.first[sizeClass]) return reserve(length);
  return prefixed(static_cast<Block*>(popBlock(sizeClass)), sizeClass, length);
}

// Cuts a string that reserve made to LENGTH characters (no more than it holds).
void shorten(BSTR text, size_t length) {
  blockOf(text)->length = static_cast<LengthPrefix>(length * sizeof(OLECHAR));
  text[length] = 0;
}

// Whether the low BYTES of WORD hold only ASCII and no NUL.
template <int Bytes>
inline bool plainAscii(uint64_t word) {
  constexpr uint64_t ones = 0x0101010101010101u >> (64 - 8 * Bytes);
  constexpr uint64_t highs = ones << 7;
  return !(word & highs) && !((word - ones) & ~word & highs);
}

// Widens the low BYTES (4 or 8) of WORD, all ASCII, into OUT.
template <int Bytes>
inline void widenWord(uint64_t word, OLECHAR* out) {
#if defined(__SSE2__)
  if constexpr (sizeof(OLECHAR) == 4) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i units = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(word)), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(units, zero));
    if constexpr (Bytes == 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(units, zero));
    return;
  }
#endif
  for (int i = 0; i < Bytes; ++i) out[i] = static_cast<OLECHAR>((word >> (8 * i)) & 0xFF);
}

// Widens eight bytes of TEXT into OUT when all are ASCII and none is NUL; false (OUT untouched) otherwise.
inline bool widenAscii8(const char* text, OLECHAR* out) {
  uint64_t word;
  std::memcpy(&word, text, 8);
  if (!plainAscii<8>(word)) return false;
  widenWord<8>(word, out);
  return true;
}

#if defined(__SSE2__)
constexpr bool kWideSixteen = sizeof(OLECHAR) == 4;
// Whether all bytes of A and B are ASCII and none is NUL (a NUL's compare sets its high bit).
inline bool plainAscii16(__m128i a, __m128i b) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i nuls = _mm_or_si128(_mm_cmpeq_epi8(a, zero), _mm_cmpeq_epi8(b, zero));
  return _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), nuls)) == 0;
}
// Widens the sixteen ASCII bytes of V into OUT.
inline void widen16(__m128i v, OLECHAR* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_unpacklo_epi8(v, zero), high = _mm_unpackhi_epi8(v, zero);
  auto* to = reinterpret_cast<__m128i*>(out);
  _mm_storeu_si128(to, _mm_unpacklo_epi16(low, zero));
  _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(low, zero));
  _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(high, zero));
  _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(high, zero));
}
#else
constexpr bool kWideSixteen = false;
#endif

// A text of BYTES to 2 * BYTES bytes, all ASCII and without NUL, as a string: two words (overlapping when they
// must) tested and widened whole, as most stored fields are this short. False when TEXT is otherwise; *OUT is
// nullptr when the string could not be made.
template <int Bytes>
inline bool shortAscii(const char* text, size_t size, BSTR* out) {
  uint64_t first = 0, last = 0;
  std::memcpy(&first, text, Bytes);
  std::memcpy(&last, text + size - Bytes, Bytes);
  if (!plainAscii<Bytes>(first) || !plainAscii<Bytes>(last)) return false;
  BSTR result = reserveShort(size);
  if (result) {
    widenWord<Bytes>(first, result);
    widenWord<Bytes>(last, result + size - Bytes);
  }
  *out = result;
  return true;
}

// As shortAscii, for 16 to 31 bytes: two overlapping blocks of sixteen.
inline bool shortAscii16(const char* text, size_t size, BSTR* out) {
#if defined(__SSE2__)
  if constexpr (kWideSixteen) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + size - 16));
    if (!plainAscii16(first, last)) return false;
    BSTR result = reserveShort(size);
    if (result) {
      widen16(first, result);
      widen16(last, result + size - 16);
    }
    *out = result;
    return true;
  }
#endif
  (void)text, (void)size, (void)out;
  return false;
}

// The string of UTF8 when it is not a short ASCII text (kept out of line: the short ones need no saved registers).
[[gnu::noinline]] BSTR bstrFromLongUtf8(std::string_view utf8) {
  const char* text = utf8.data();
  const size_t size = utf8.size();
  BSTR result = size < 2 * kClassChars ? reserveShort(size) : reserve(size);
  if (!result) return nullptr;
  size_t n = 0;
  for (; n + 8 <= size; n += 8) {
    if (!widenAscii8(text + n, result + n)) break;
  }
  if (n < size && size >= 8 && n + 8 > size && widenAscii8(text + size - 8, result + size - 8)) n = size;
  for (; n < size && text[n] != 0 && static_cast<unsigned char>(text[n]) < 0x80; ++n)
    result[n] = static_cast<OLECHAR>(text[n]);
  if (n == size || text[n] == 0) {
    shorten(result, n);
    return result;
  }
  utf8 = utf8.substr(0, utf8.find('\0'));
  const size_t length = device::widenedLength(utf8);
  if (length > size) {
    SysFreeString(result);
    result = reserve(length);
    if (!result) return nullptr;
  }
  device::widenInto(utf8, result);
  shorten(result, length);
  return result;
}

BSTR allocate(const OLECHAR* text, size_t length) {
  BSTR result = reserve(length);
  if (!result) return nullptr;
  if (text)
    std::memcpy(result, text, length * sizeof(OLECHAR));
  else
    std::memset(result, 0, length * sizeof(OLECHAR));
  return result;
}

}  // namespace

namespace device {

BSTR emptyBstr() { return reserveShort(0); }

BSTR bstrFromUtf8(std::string_view utf8) {
  // A stored text is usually short ASCII and then widens to as many characters: four to thirty-one bytes are
  // tested and widened as two words or blocks (overlapping when they must), the rest go the long way.
  const char* text = utf8.data();
  const size_t size = utf8.size();
  if (size == 0) return reserveShort(0);  // a field not set: nothing to widen
  BSTR made;
  if (size >= 16) {
    if (size < 2 * kClassChars && shortAscii16(text, size, &made)) return made;
  } else if (size >= 8 ? shortAscii<8>(text, size, &made) : size >= 4 && shortAscii<4>(text, size, &made)) {
    return made;
  }
  return bstrFromLongUtf8(utf8);
}

}  // namespace device

extern "C" BSTR WINAPI SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  return allocate(psz, std::wcslen(psz));
}

extern "C" BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui) { return allocate(strIn, ui); }

extern "C" void WINAPI SysFreeString(BSTR bstrString) {
  if (!bstrString) return;
  giveBlock(blockOf(bstrString));
  count(false);
}

extern "C" UINT WINAPI SysStringLen(BSTR bstr) {
  if (!bstr) return 0;
  return static_cast<UINT>(blockOf(bstr)->length / sizeof(OLECHAR));
}
