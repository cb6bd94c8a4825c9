#pragma once

#include <QString>
#include <qcorotask.h>

#include <functional>
#include <optional>

// What a batch row needs of the thermal printer. The cards tab hands the real printer service to
// its rows; tests hand in a recording stand-in.
struct CardPrinting {
  std::function<QCoro::Task<std::optional<bool>>()> isConnected;
  std::function<QCoro::Task<>(QString serviceName, QString username, QString password,
                              bool usernameOnly)>
      printCard;

  static CardPrinting thermal();
};
