#pragma once
// A growable array of plain values in one block of memory. A large array (a long project's work log) has a block of
// its own that grows by moving its pages rather than by a copy beside itself, and whose memory goes back to the
// system when it shrinks or goes (platform::ResizeOwnBlock); a small one lives with malloc.
//
// Threads: a plain value; one thread at a time.

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace korvelin {

namespace packed_array_detail {
// Resizes the block of `oldBytes` to `newBytes` (0 frees it) and returns it; throws std::bad_alloc when memory is
// exhausted, leaving the block as it was.
void* ResizeBlock(void* block, std::size_t oldBytes, std::size_t newBytes);
[[noreturn]] void ThrowTooLarge();
}  // namespace packed_array_detail

template <typename T>
class PackedArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  PackedArray() = default;
  PackedArray(const PackedArray& other) { Assign(other.data_, other.size_); }
  PackedArray(PackedArray&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  PackedArray& operator=(const PackedArray& other) {
    if (this != &other) {
      PackedArray copy(other);
      Swap(copy);
    }
    return *this;
  }
  PackedArray& operator=(PackedArray&& other) noexcept {
    PackedArray taken(std::move(other));
    Swap(taken);
    return *this;
  }
  ~PackedArray() { packed_array_detail::ResizeBlock(data_, capacity_ * sizeof(T), 0); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return capacity_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }

  void push_back(const T& value) {
    if (size_ == capacity_) Grow(size_ + 1);
    data_[size_++] = value;
  }
  // Appends n values copied from `values`, which may lie in this array.
  void Append(const T* values, std::size_t n) {
    if (n == 0) return;
    if (capacity_ - size_ < n) {
      const std::size_t offset = static_cast<std::size_t>(values - data_);
      const bool inside = data_ != nullptr && values >= data_ && values < data_ + size_;
      Grow(size_ + n);
      if (inside) values = data_ + offset;
    }
    std::memmove(data_ + size_, values, n * sizeof(T));
    size_ += n;
  }
  // Room for `n` values in all, exactly.
  void Reserve(std::size_t n) {
    if (n > capacity_) Reallocate(n);
  }
  // Drops the values from `n` on.
  void Truncate(std::size_t n) {
    if (n < size_) size_ = n;
  }
  void ShrinkToFit() {
    if (capacity_ != size_) Reallocate(size_);
  }
  void Clear() {
    packed_array_detail::ResizeBlock(data_, capacity_ * sizeof(T), 0);
    data_ = nullptr;
    size_ = capacity_ = 0;
  }
  void Swap(PackedArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

 private:
  void Assign(const T* values, std::size_t n) {
    if (n == 0) return;
    Reallocate(n);
    std::memcpy(data_, values, n * sizeof(T));
    size_ = n;
  }
  void Grow(std::size_t needed) {
    std::size_t capacity = capacity_ < 8 ? 8 : capacity_ + capacity_ / 2;
    Reallocate(capacity < needed ? needed : capacity);
  }
  void Reallocate(std::size_t capacity) {
    if (capacity > static_cast<std::size_t>(-1) / sizeof(T)) packed_array_detail::ThrowTooLarge();
    data_ = static_cast<T*>(packed_array_detail::ResizeBlock(data_, capacity_ * sizeof(T), capacity * sizeof(T)));
    capacity_ = capacity;
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace korvelin
