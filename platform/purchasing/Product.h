#pragma once
// The purchasing platform's record of a bought product, as the analytics loggers receive it.

#include <optional>
#include <string>

namespace plat {

struct Product {
  std::string id;                      // the product's identifier in the game's catalogue
  std::string storeSpecificId;         // the store's own identifier, when it differs
  std::string transactionId;           // the store's receipt number of this purchase
  std::optional<double> localizedPrice;  // the price paid, in `isoCurrencyCode`
  std::string isoCurrencyCode;         // "USD", "EUR", ...
};

}  // namespace plat
