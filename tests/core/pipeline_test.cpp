// Tests of the ordered pipeline: order kept for any number of workers, bounded slots, early stop.
#include "core/pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace hea {
namespace {

struct Item {
  int sequence = -1;
  int square = 0;
};

struct Outcome {
  std::vector<int> written;
  int read = 0;
  int most_in_flight = 0;
};

// Items 0 .. count-1, each worked for a random moment, written until stop_after of them.
Outcome run(unsigned workers, int count, int stop_after = -1) {
  Outcome o;
  std::atomic<int> in_flight = 0, most = 0;
  run_ordered_pipeline<Item>(
      workers, 2 * workers + 2,
      [&](Item& item) {
        if (o.read == count) return false;
        item.sequence = o.read++;
        most = std::max(most.load(), ++in_flight);
        return true;
      },
      [&](Item& item, unsigned worker) {
        EXPECT_LT(worker, std::max(workers, 1u));
        std::minstd_rand pause(static_cast<unsigned>(item.sequence));
        std::this_thread::sleep_for(std::chrono::microseconds(pause() % 200));
        item.square = item.sequence * item.sequence;
      },
      [&](Item& item) {
        --in_flight;
        EXPECT_EQ(item.square, item.sequence * item.sequence);
        o.written.push_back(item.sequence);
        return static_cast<int>(o.written.size()) != stop_after;
      });
  o.most_in_flight = most;
  return o;
}

TEST(OrderedPipeline, WritesInReadOrderForAnyWorkerCount) {
  for (unsigned workers : {0u, 1u, 2u, 3u, 8u}) {
    SCOPED_TRACE(workers);
    const Outcome o = run(workers, 500);
    ASSERT_EQ(o.written.size(), 500u);
    for (int k = 0; k < 500; ++k) EXPECT_EQ(o.written[static_cast<std::size_t>(k)], k);
    EXPECT_LE(o.most_in_flight, static_cast<int>(2 * std::max(workers, 1u) + 2));
  }
}

TEST(OrderedPipeline, StopsWhenTheWriterSaysSo) {
  for (unsigned workers : {1u, 4u}) {
    SCOPED_TRACE(workers);
    const Outcome o = run(workers, 1000, 10);
    ASSERT_EQ(o.written.size(), 10u);
    EXPECT_LT(o.read, 1000);  // reading ended early too
  }
}

// An exception from any role ends every thread and reaches the caller; nothing is written after
// the item that failed.
TEST(OrderedPipeline, PassesOnAnExceptionOfAnyRole) {
  enum Role { reading, working, writing };
  for (const Role role : {reading, working, writing}) {
    for (unsigned workers : {1u, 4u}) {
      SCOPED_TRACE(testing::Message() << "role " << role << ", workers " << workers);
      int read = 0;
      std::vector<int> written;
      const auto fail_at = [&](Role at, const Item& item) {
        if (role == at && item.sequence == 50) throw std::runtime_error("item 50");
      };
      EXPECT_THROW(run_ordered_pipeline<Item>(
                       workers, 2 * workers + 2,
                       [&](Item& item) {
                         item.sequence = read++;
                         fail_at(reading, item);
                         return read <= 1000;
                       },
                       [&](Item& item, unsigned) { fail_at(working, item); },
                       [&](Item& item) {
                         fail_at(writing, item);
                         written.push_back(item.sequence);
                         return true;
                       }),
                   std::runtime_error);
      EXPECT_LE(written.size(), 50u);
      for (std::size_t k = 0; k < written.size(); ++k) EXPECT_EQ(written[k], static_cast<int>(k));
    }
  }
}

TEST(OrderedPipeline, NothingToRead) {
  for (unsigned workers : {1u, 4u}) EXPECT_TRUE(run(workers, 0).written.empty());
}

}  // namespace
}  // namespace hea
