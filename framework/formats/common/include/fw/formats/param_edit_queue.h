#pragma once
// The editor's parameter edits on their way to the audio thread: a fixed ring of one producer (the user-interface
// context, where the editor runs) and one consumer (whoever may write the host's output events: process, or flush
// while the instance is inactive; the host never runs those two at once). No allocation, no lock.
//
// A gesture is kept whole: a begin goes in only with room for its end, values inside it leave that room free, and
// when a begin finds no room the whole gesture is left out, so the host never sees a begin without its end.
//
// [main-thread] BeginEdit, SetValue, EndEdit. [audio-thread] Pop (or [main-thread] while the instance is inactive).

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace fw {

struct ParamEdit {
  enum class Kind : std::uint8_t { kBegin, kValue, kEnd };
  Kind kind = Kind::kValue;
  int paramIdx = 0;
  double value = 0.0;  // kValue only; in whatever unit the wrapper chose
};

class ParamEditQueue {
 public:
  static constexpr std::size_t kCapacity = 256;

  void BeginEdit(int paramIdx) noexcept {
    skipping_ = Free() < 3;
    if (!skipping_) Push({ParamEdit::Kind::kBegin, paramIdx, 0.0});
  }
  void SetValue(int paramIdx, double value) noexcept {
    if (!skipping_ && Free() >= 2) Push({ParamEdit::Kind::kValue, paramIdx, value});
  }
  void EndEdit(int paramIdx) noexcept {
    if (!skipping_) Push({ParamEdit::Kind::kEnd, paramIdx, 0.0});
    skipping_ = false;
  }

  // The oldest edit; false when there is none.
  bool Pop(ParamEdit& edit) noexcept {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    edit = slots_[tail % kCapacity];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

 private:
  std::size_t Free() const noexcept {
    return kCapacity - (head_.load(std::memory_order_relaxed) - tail_.load(std::memory_order_acquire));
  }
  void Push(const ParamEdit& edit) noexcept {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    slots_[head % kCapacity] = edit;
    head_.store(head + 1, std::memory_order_release);
  }

  std::array<ParamEdit, kCapacity> slots_{};
  std::atomic<std::size_t> head_{0};  // written by the producer only
  std::atomic<std::size_t> tail_{0};  // written by the consumer only
  bool skipping_ = false;             // the producer's: the open gesture found no room
};

}  // namespace fw
