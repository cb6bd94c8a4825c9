#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Stops the run with a message when a property the reader promises does not hold; libFuzzer
// keeps the input that did it.
#define FUZZ_CHECK(condition)                                                                      \
  do {                                                                                             \
    if (!(condition)) {                                                                            \
      std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);       \
      std::abort();                                                                                \
    }                                                                                              \
  } while (0)

// Reads the input front to back; past the end every read gives zero.
class FuzzInput {
public:
  FuzzInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

  uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  // Bytes up to (not including) `stop`, or to the end; the stop byte is consumed.
  const char *until(char stop, size_t &length) {
    const size_t start = m_pos;
    while (m_pos < m_size && m_data[m_pos] != uint8_t(stop))
      ++m_pos;
    length = m_pos - start;
    if (m_pos < m_size)
      ++m_pos;
    return reinterpret_cast<const char *>(m_data + start);
  }
  const char *rest(size_t &length) {
    length = m_size - m_pos;
    const char *start = reinterpret_cast<const char *>(m_data + m_pos);
    m_pos = m_size;
    return start;
  }

private:
  const uint8_t *m_data;
  size_t m_size;
  size_t m_pos = 0;
};
