/*
 * Spreads one job's indexed tasks over the workers and the caller. Run publishes the task and
 * count under the mutex and bumps the generation, which wakes the workers. Workers and caller then
 * claim indices through TakeAndRun until none remain, and Run waits on done_ for the last finish.
 */
#include "worker_pool.h"

namespace vg::detail {

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool WorkerPool::TakeAndRun() {
  std::size_t index = 0;
  const std::function<void(std::size_t)>* task = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (task_ == nullptr || next_ >= count_) return false;
    index = next_++;
    task = task_;
  }
  (*task)(index);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (++finished_ == count_) done_.notify_all();
  }
  return true;
}

void WorkerPool::WorkerLoop() {
  std::size_t seen = 0;
  while (true) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Comparing against the last generation seen lets a worker that missed the notify still join
      // a new job, and keeps it from waking again for an old one.
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
    }
    while (TakeAndRun()) {
    }
  }
}

void WorkerPool::Run(std::size_t count, const std::function<void(std::size_t)>& task) {
  if (count == 0) return;
  if (threads_.empty() || count == 1) {
    for (std::size_t i = 0; i < count; ++i) task(i);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    finished_ = 0;
    ++generation_;
  }
  wake_.notify_all();
  while (TakeAndRun()) {
  }
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return finished_ == count_; });
  // task_ points at Run's argument, so it is cleared before that argument goes out of scope.
  task_ = nullptr;
}

}  // namespace vg::detail
