/*
 * Reads pair kerning out of a raw GPOS table. The constructor walks the feature list once,
 * collects the lookups that the 'kern' feature names, and keeps the byte offsets of their
 * pair-adjustment subtables, unwrapping extension subtables. Get then looks a pair up in each kept
 * lookup through PairValue, which uses CoverageIndex, GlyphClass, ValueSize and XAdvance to find
 * the record and its horizontal advance. Every read goes through U16, which gives 0 past the end,
 * so a short or damaged table reads as zero counts or unknown formats and yields no kerning.
 * Results are memoised per pair in a bounded map.
 */
#include "gpos_kerning.h"

#include <algorithm>

namespace vg::detail {
namespace {

// OpenType lookup types: 2 is pair adjustment; 9 is an extension that wraps another type behind a
// 32-bit offset.
constexpr std::uint16_t kPairAdjustment = 2;
constexpr std::uint16_t kExtension = 9;
// Cap on memoised pairs. Get clears the whole cache on reaching it rather than evicting single
// entries.
constexpr std::size_t kMaxCachedPairs = 8192;

}  // namespace

// Big-endian, as OpenType stores it. A read running past the end gives 0, which callers take as an
// empty count or a format they skip.
std::uint16_t GposKerning::U16(std::size_t at) const {
  if (at + 2 > data_.size()) return 0;
  return static_cast<std::uint16_t>((data_[at] << 8) | data_[at + 1]);
}

std::uint32_t GposKerning::U32(std::size_t at) const {
  return (static_cast<std::uint32_t>(U16(at)) << 16) | U16(at + 2);
}

// Needs a 10-byte header with major version 1. The FeatureList and LookupList offsets at bytes 6
// and 8 are relative to the table start, and 0 means absent.
GposKerning::GposKerning(std::vector<std::uint8_t> gpos) : data_(std::move(gpos)) {
  if (data_.size() < 10 || U16(0) != 1) return;
  const std::size_t featureList = U16(6);
  const std::size_t lookupList = U16(8);
  if (featureList == 0 || lookupList == 0) return;
  // The lookups that the 'kern' feature uses, in any script.
  std::vector<std::uint16_t> indices;
  const std::uint16_t featureCount = U16(featureList);
  for (std::uint16_t i = 0; i < featureCount; ++i) {
    // Each FeatureRecord is 6 bytes: a 4-byte tag, then a 2-byte offset from the feature list.
    const std::size_t record = featureList + 2 + 6u * i;
    if (U32(record) != 0x6B65726Eu) continue;  // 'kern'
    const std::size_t feature = featureList + U16(record + 4);
    // A feature table starts with a 2-byte params offset, then the lookup index count and the
    // indices.
    const std::uint16_t count = U16(feature + 2);
    for (std::uint16_t k = 0; k < count; ++k) indices.push_back(U16(feature + 4 + 2u * k));
  }
  // Several scripts can name the same lookup. Sorting and dropping duplicates applies each lookup
  // once and leaves lookups_ in lookup-list order.
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  const std::uint16_t lookupCount = U16(lookupList);
  for (const std::uint16_t index : indices) {
    if (index >= lookupCount) continue;
    const std::size_t lookup = lookupList + U16(lookupList + 2 + 2u * index);
    const std::uint16_t type = U16(lookup);
    const std::uint16_t subtableCount = U16(lookup + 4);
    Lookup found;
    for (std::uint16_t s = 0; s < subtableCount; ++s) {
      std::size_t subtable = lookup + U16(lookup + 6 + 2u * s);
      std::uint16_t subtableType = type;
      // Extension format 1 holds the real lookup type and a 32-bit offset relative to the
      // extension subtable itself.
      if (type == kExtension && U16(subtable) == 1) {
        subtableType = U16(subtable + 2);
        subtable += U32(subtable + 4);
      }
      // Other lookup types are skipped, and a lookup left with no pair subtables is not kept.
      if (subtableType == kPairAdjustment && subtable < data_.size()) found.subtables.push_back(subtable);
    }
    if (!found.subtables.empty()) lookups_.push_back(std::move(found));
  }
}

// Returns the glyph's coverage index, or -1. Format 1 is a sorted glyph array searched by
// bisection. Format 2 is sorted 6-byte ranges (first, last, start index), so glyph 12 in a range
// 10..15 that starts at index 40 gives 42.
int GposKerning::CoverageIndex(std::size_t coverage, std::uint16_t glyph) const {
  const std::uint16_t format = U16(coverage);
  if (format == 1) {
    int lo = 0;
    int hi = static_cast<int>(U16(coverage + 2)) - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const std::uint16_t g = U16(coverage + 4 + 2u * static_cast<std::size_t>(mid));
      if (g == glyph) return mid;
      if (g < glyph) {
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    return -1;
  }
  if (format == 2) {
    int lo = 0;
    int hi = static_cast<int>(U16(coverage + 2)) - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const std::size_t range = coverage + 4 + 6u * static_cast<std::size_t>(mid);
      if (glyph < U16(range)) {
        hi = mid - 1;
      } else if (glyph > U16(range + 2)) {
        lo = mid + 1;
      } else {
        return U16(range + 4) + (glyph - U16(range));
      }
    }
  }
  return -1;
}

// Class 0 is the answer for any glyph not listed and for unknown formats. Format 1 is an array
// indexed from a start glyph; format 2 is sorted ranges, bisected like coverage.
int GposKerning::GlyphClass(std::size_t classDef, std::uint16_t glyph) const {
  const std::uint16_t format = U16(classDef);
  if (format == 1) {
    const std::uint16_t start = U16(classDef + 2);
    const std::uint16_t count = U16(classDef + 4);
    if (glyph >= start && glyph - start < count) return U16(classDef + 6 + 2u * (glyph - start));
    return 0;
  }
  if (format == 2) {
    int lo = 0;
    int hi = static_cast<int>(U16(classDef + 2)) - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const std::size_t range = classDef + 4 + 6u * static_cast<std::size_t>(mid);
      if (glyph < U16(range)) {
        hi = mid - 1;
      } else if (glyph > U16(range + 2)) {
        lo = mid + 1;
      } else {
        return U16(range + 4);
      }
    }
  }
  return 0;
}

// A value record has one 16-bit field per set bit among the low eight. Format 0x5 (XPlacement and
// XAdvance) is 4 bytes. Each pass clears the lowest set bit.
int GposKerning::ValueSize(std::uint16_t format) {
  int size = 0;
  for (std::uint16_t bits = format & 0xFFu; bits != 0; bits = static_cast<std::uint16_t>(bits & (bits - 1))) {
    size += 2;
  }
  return size;
}

int GposKerning::XAdvance(std::size_t record, std::uint16_t format) const {
  if ((format & 0x4u) == 0) return 0;
  // XPlacement and YPlacement come first when present.
  const std::size_t skip = ((format & 0x1u) != 0 ? 2u : 0u) + ((format & 0x2u) != 0 ? 2u : 0u);
  return static_cast<std::int16_t>(U16(record + skip));
}

// Sets value and returns true only when this subtable covers the pair. Coverage is tested on the
// left glyph, and only the first value record is read.
bool GposKerning::PairValue(std::size_t subtable, std::uint16_t left, std::uint16_t right, int& value) const {
  const std::uint16_t format = U16(subtable);
  const int covered = CoverageIndex(subtable + U16(subtable + 2), left);
  if (covered < 0) return false;
  const std::uint16_t format1 = U16(subtable + 4);
  const std::uint16_t format2 = U16(subtable + 6);
  const auto size1 = static_cast<std::size_t>(ValueSize(format1));
  const auto size2 = static_cast<std::size_t>(ValueSize(format2));
  if (format == 1) {
    // Format 1: the coverage index picks a PairSet whose records (second glyph, then both value
    // records) are sorted by second glyph and bisected.
    if (covered >= U16(subtable + 8)) return false;
    const std::size_t pairSet = subtable + U16(subtable + 10 + 2u * static_cast<std::size_t>(covered));
    const std::size_t recordSize = 2 + size1 + size2;
    int lo = 0;
    int hi = static_cast<int>(U16(pairSet)) - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const std::size_t record = pairSet + 2 + recordSize * static_cast<std::size_t>(mid);
      const std::uint16_t second = U16(record);
      if (second == right) {
        value = XAdvance(record + 2, format1);
        return true;
      }
      if (second < right) {
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    return false;
  }
  if (format == 2) {
    // Format 2: the class pair indexes a class1Count x class2Count matrix of record pairs. With
    // sizes 2 and 0, class 1 against class 3 of 5 classes sits at 16 + (1*5+3)*2 = 32 bytes.
    const int class1 = GlyphClass(subtable + U16(subtable + 8), left);
    const int class2 = GlyphClass(subtable + U16(subtable + 10), right);
    const std::uint16_t class1Count = U16(subtable + 12);
    const std::uint16_t class2Count = U16(subtable + 14);
    if (class1 >= class1Count || class2 >= class2Count) return false;
    const std::size_t record = subtable + 16 +
                               (static_cast<std::size_t>(class1) * class2Count + static_cast<std::size_t>(class2)) *
                                   (size1 + size2);
    value = XAdvance(record, format1);
    return true;
  }
  return false;
}

// Sums one value per lookup and clamps the total to int16 so it fits the cache. Pairs that no
// lookup covers are cached as 0 too.
int GposKerning::Get(std::uint16_t left, std::uint16_t right) {
  if (lookups_.empty()) return 0;
  const std::uint32_t key = (static_cast<std::uint32_t>(left) << 16) | right;
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  int total = 0;
  for (const Lookup& lookup : lookups_) {
    // Within a lookup the first subtable that covers the pair applies.
    for (const std::size_t subtable : lookup.subtables) {
      int value = 0;
      if (PairValue(subtable, left, right, value)) {
        total += value;
        break;
      }
    }
  }
  if (cache_.size() >= kMaxCachedPairs) cache_.clear();
  const auto clamped = static_cast<std::int16_t>(std::clamp(total, -32768, 32767));
  cache_.emplace(key, clamped);
  return clamped;
}

}  // namespace vg::detail
