#pragma once

#include <httplib.h>

#include <string>

namespace halcyte::http {

// The language of the messages the service writes itself (refusals, limits, validation,
// confirmations). They are written in Arabic; a client that asks for English gets them in
// English. Data (names, plans, weekdays of the chart) is never translated.
enum class Language { Arabic, English };

// English when the request's Accept-Language rates "en" above "ar" (and above zero); Arabic
// otherwise, also when it names neither.
Language languageOf(const httplib::Request &req);

// `arabic`, one of the service's own messages, in `language`. A message the table does not know
// stays as it is.
std::string inLanguage(const std::string &arabic, Language language);

// While one lives, answers written on this thread (sendJson) carry their "message" in its
// language: the request being handled here asked for it.
class AnswerLanguage {
public:
  explicit AnswerLanguage(Language language);
  ~AnswerLanguage();
  AnswerLanguage(const AnswerLanguage &) = delete;
  AnswerLanguage &operator=(const AnswerLanguage &) = delete;
  static Language current();

private:
  Language m_before;
};

} // namespace halcyte::http
