#pragma once
// A small pool of threads that runs the tasks of one job at a time, with the calling thread taking part. Used to
// render a frame in horizontal stripes.
// [main-thread]: Run() is called by one thread at a time (the drawing context's); the workers only run its tasks.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vg::detail {

class WorkerPool {
 public:
  // `threads` workers besides the caller (0 runs everything on the caller).
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int Workers() const { return static_cast<int>(threads_.size()); }

  // Runs task(0) .. task(count - 1), each once, spread over the workers and the caller; returns when all are done.
  void Run(std::size_t count, const std::function<void(std::size_t)>& task);

 private:
  void WorkerLoop();
  bool TakeAndRun();  // runs one task of the current job; false when none is left

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(std::size_t)>* task_ = nullptr;
  std::size_t count_ = 0;
  std::size_t next_ = 0;
  std::size_t finished_ = 0;
  std::size_t generation_ = 0;
  bool stop_ = false;
};

}  // namespace vg::detail
