// An ordered pipeline: items are read in order on the calling thread, worked on by any of a pool
// of threads, and written in the order they were read (in the spirit of minimap2's kt_pipeline).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace hea {

// Runs read(Item&) -> bool (false: nothing more), work(Item&, unsigned worker) and
// write(Item&) -> bool (false: stop the run) over a ring of slots reused round and round, so that
// memory stays bounded by the ring and the output does not depend on the number of workers.
// With one worker everything runs on the calling thread, in turn. An exception thrown by any of
// the three (or by a thread that cannot be started) stops every role, and once all threads have
// ended it is thrown on to the caller: the first one, if several.
template <class Item, class Read, class Work, class Write>
void run_ordered_pipeline(unsigned workers, std::size_t slots, Read&& read, Work&& work,
                          Write&& write);

namespace pipeline_detail {

enum class SlotState { free, filled, working, done };

template <class Item>
struct Ring {
  struct Slot {
    Item item{};
    SlotState state = SlotState::free;
  };
  explicit Ring(std::size_t size) : slots(size) {}
  Slot& slot(std::size_t sequence) { return slots[sequence % slots.size()]; }

  std::vector<Slot> slots;
  std::mutex mutex;
  // One condition a waiting role, so that a change wakes only who can act on it.
  std::condition_variable work_ready, slot_done, slot_free;
  std::size_t filled = 0;     // items handed out by the reader so far
  std::size_t next_work = 0;  // the next filled item a worker takes
  bool reading_done = false;
  bool stop = false;  // the writer asked to stop, or a role failed: everyone ends
  std::exception_ptr failure;

  // Under the lock: keeps the first failure and wakes every role to end.
  void fail(std::exception_ptr error) {
    if (!failure) failure = std::move(error);
    stop = true;
    work_ready.notify_all();
    slot_done.notify_all();
    slot_free.notify_all();
  }
};

// Runs one role's call; false, with the failure noted, when it threw.
template <class Item, class Call>
bool guarded(Ring<Item>& ring, Call&& call) {
  try {
    call();
    return true;
  } catch (...) {
    std::unique_lock lock(ring.mutex);
    ring.fail(std::current_exception());
    return false;
  }
}

template <class Item, class Work>
void work_loop(Ring<Item>& ring, Work& work, unsigned worker) {
  std::unique_lock lock(ring.mutex);
  for (;;) {
    ring.work_ready.wait(lock, [&] {
      return ring.stop || ring.next_work < ring.filled || ring.reading_done;
    });
    if (ring.stop || ring.next_work >= ring.filled) return;
    auto& slot = ring.slot(ring.next_work++);
    slot.state = SlotState::working;
    lock.unlock();
    if (!guarded(ring, [&] { work(slot.item, worker); })) return;
    lock.lock();
    slot.state = SlotState::done;
    ring.slot_done.notify_one();
  }
}

template <class Item, class Write>
void write_loop(Ring<Item>& ring, Write& write) {
  for (std::size_t sequence = 0;; ++sequence) {
    std::unique_lock lock(ring.mutex);
    ring.slot_done.wait(lock, [&] {
      return ring.stop || ring.slot(sequence).state == SlotState::done ||
             (ring.reading_done && sequence >= ring.filled);
    });
    if (ring.stop || (sequence >= ring.filled && ring.reading_done)) return;
    auto& slot = ring.slot(sequence);
    lock.unlock();
    bool go_on = false;
    if (!guarded(ring, [&] { go_on = write(slot.item); })) return;
    lock.lock();
    slot.state = SlotState::free;
    ring.slot_free.notify_one();
    if (!go_on) {
      ring.stop = true;
      ring.work_ready.notify_all();
      return;
    }
  }
}

template <class Item, class Read>
void read_loop(Ring<Item>& ring, Read& read) {
  for (std::size_t sequence = 0;; ++sequence) {
    auto& slot = ring.slot(sequence);
    {
      std::unique_lock lock(ring.mutex);
      ring.slot_free.wait(lock, [&] { return ring.stop || slot.state == SlotState::free; });
      if (ring.stop) break;
    }
    bool more = false;
    if (!guarded(ring, [&] { more = read(slot.item); })) break;
    std::unique_lock lock(ring.mutex);
    if (!more) break;
    slot.state = SlotState::filled;
    ++ring.filled;
    ring.work_ready.notify_one();
  }
  std::unique_lock lock(ring.mutex);
  ring.reading_done = true;
  ring.work_ready.notify_all();
  ring.slot_done.notify_one();
}

}  // namespace pipeline_detail

template <class Item, class Read, class Work, class Write>
void run_ordered_pipeline(unsigned workers, std::size_t slots, Read&& read, Work&& work,
                          Write&& write) {
  if (workers <= 1) {
    Item item{};
    while (read(item)) {
      work(item, 0u);
      if (!write(item)) return;
    }
    return;
  }
  pipeline_detail::Ring<Item> ring(slots < 2 ? 2 : slots);
  std::vector<std::thread> pool;
  std::thread writing;
  pipeline_detail::guarded(ring, [&] {
    pool.reserve(workers);
    for (unsigned k = 0; k < workers; ++k)
      pool.emplace_back([&ring, &work, k] { pipeline_detail::work_loop(ring, work, k); });
    writing = std::thread([&ring, &write] { pipeline_detail::write_loop(ring, write); });
  });
  pipeline_detail::read_loop(ring, read);  // at once done when a thread could not start
  if (writing.joinable()) writing.join();
  for (std::thread& thread : pool) thread.join();
  if (ring.failure) std::rethrow_exception(ring.failure);
}

}  // namespace hea
