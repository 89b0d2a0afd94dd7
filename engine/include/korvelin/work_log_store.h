#pragma once
// The entries of a work log as the log keeps them: one record of fixed size per entry (its times, its deleted flag and
// where its texts lie) and every text packed into one pool, an entry's id beside its comment. Names that many entries
// share lie in the pool once: the persons, and the first part of the ids the plug-in makes ("<prefix>-<seconds>-
// <counter>"), whose numbers are kept as numbers. A long project's log so takes well under the size of its text
// (about 40 bytes an entry where its row of text has 84), and a restore builds it without a copy of every row.
//
// Threads: a plain value; the WorkLog that owns it states the rules. Views into it live until it changes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "korvelin/packed_array.h"

namespace korvelin {

class WorkLogStore {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // An id as the store compares it, split into its parts when it has the plug-in's form: prefix, "-", the seconds
  // ("%lld" of a number that is not negative) and "-", the counter ("%u").
  struct IdKey {
    std::string_view text;  // the whole id; empty for an entry's compact id (use AppendId)
    bool compact = false;
    std::string_view prefix;
    std::int64_t seconds = 0;
    std::uint32_t counter = 0;
  };
  static IdKey KeyOf(std::string_view id);

  std::size_t Size() const { return records_.size(); }
  bool Empty() const { return records_.empty(); }
  double Start(std::size_t i) const { return records_[i].start; }
  double End(std::size_t i) const { return records_[i].end; }
  double Modified(std::size_t i) const { return records_[i].modified; }
  bool Deleted(std::size_t i) const { return (records_[i].person & kDeletedBit) != 0; }
  std::string_view Person(std::size_t i) const { return SharedName(records_[i].person & ~kDeletedBit); }
  // Entries with equal keys have equal persons (entries with different keys may still have).
  std::uint32_t PersonKey(std::size_t i) const { return records_[i].person & ~kDeletedBit; }
  std::string_view Comment(std::size_t i) const;
  IdKey Id(std::size_t i) const;
  void AppendId(std::size_t i, std::string& out) const;
  bool IdEquals(std::size_t i, const IdKey& key) const;
  // The first entry with this id, or kNone.
  std::size_t Find(const IdKey& key) const;

  // Appends an entry; the texts are taken as they are (none of them a view into this store).
  void Append(std::string_view id, std::string_view person, double start, double end, bool deleted, double modified,
              std::string_view comment);
  void SetEnd(std::size_t i, double end) { records_[i].end = end; }
  void SetModified(std::size_t i, double modified) { records_[i].modified = modified; }
  void SetDeleted(std::size_t i, bool deleted);
  void SetComment(std::size_t i, std::string_view comment);
  // Removes every entry with this id; the others keep their order.
  void RemoveId(const IdKey& key);
  void Clear();
  // Orders the entries by start, entries of equal starts as they were.
  void SortByStart();
  // Gives back the room kept for growth (after a restore).
  void ShrinkToFit();
  // The memory the entries take.
  std::size_t MemoryBytes() const;

 private:
  struct Record {
    double start = 0.0;
    double end = 0.0;
    double modified = 0.0;
    std::uint32_t texts = 0;   // pool offset of the entry's id and comment
    std::uint32_t person = 0;  // index of the person among the shared names, and kDeletedBit
  };
  static_assert(sizeof(Record) == 32);
  static constexpr std::uint32_t kDeletedBit = 0x80000000u;
  static constexpr std::size_t kRecentNames = 8;

  // Where an entry's texts lie in the pool.
  struct Texts {
    IdKey id;
    std::string_view comment;
    std::size_t bytes = 0;  // of the whole block
  };
  Texts ReadTexts(std::uint32_t offset, double start) const;
  std::string_view SharedName(std::uint32_t index) const;
  // The index of a shared name equal to `name`: one of the last few used, or a new one.
  std::uint32_t ShareName(std::string_view name);
  // Appends an entry's texts block (the id's parts, then the comment) and returns its offset.
  std::uint32_t PutTexts(const IdKey& id, double start, std::string_view comment);
  // At most the pool bytes an entry with these texts adds.
  static std::size_t BytesFor(std::string_view person, const IdKey& id, std::string_view comment);
  // Room for `more` bytes in the pool, whose offsets are 32-bit, compacting it first when that makes room; the only
  // place where the pool grows, so that names shared and offsets taken stay valid while an entry is added.
  void MakeRoom(std::size_t more);
  void NoteGarbage(std::size_t bytes);
  // Rebuilds the pool with only what the entries use.
  void Compact();

  PackedArray<Record> records_;
  PackedArray<char> pool_;
  PackedArray<std::uint32_t> shared_;  // pool offsets of the shared names
  std::uint32_t recent_[kRecentNames] = {};
  std::size_t recentCount_ = 0;
  std::size_t recentNext_ = 0;
  std::size_t garbage_ = 0;  // pool bytes that no entry uses any longer
};

}  // namespace korvelin
