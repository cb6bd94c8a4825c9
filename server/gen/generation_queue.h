#pragma once

#include "gen/card_generator.h"
#include "store/database.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

namespace halcyte {

struct GenerationOrder {
  std::int64_t accountId = 0;
  std::optional<std::int64_t> routerId;
  std::optional<std::int64_t> serviceId;
  CardRules rules;
};

enum class SubmitError { NamesExhausted, CardLimitReached, TooManyPending };

// Accepted generations are stored first and written by one worker thread, each batch with all its
// cards in one transaction, so a batch is either complete or absent, also after a crash; orders
// left over by a crash are written after the next start.
class GenerationQueue {
public:
  // One worker writes every account's batches: an account may have only `pendingPerAccount`
  // orders waiting, so that it cannot keep the others' orders waiting without end.
  explicit GenerationQueue(store::Database &database, int pendingPerAccount = 10)
      : m_database(database), m_pendingPerAccount(pendingPerAccount) {}
  ~GenerationQueue();
  GenerationQueue(const GenerationQueue &) = delete;
  GenerationQueue &operator=(const GenerationQueue &) = delete;

  void start();
  // Lets the batch being written finish; later orders stay stored.
  void stop();

  // Stores the order and answers its batch number.
  std::variant<std::string, SubmitError> submit(store::Connection &db,
                                                const GenerationOrder &order);

private:
  void run();
  bool writeNextBatch(store::Connection &db);

  store::Database &m_database;
  const int m_pendingPerAccount;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stopping = false;
  bool m_pending = true;
  std::thread m_worker;
};

} // namespace halcyte
