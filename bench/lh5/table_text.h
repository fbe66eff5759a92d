// Generates table text of the kind the exchange writes: quoted CSV lines in Thai code page 874.
#pragma once

#include <cstddef>
#include <string>

namespace velmora::bench {

// About `size` bytes of request-like rows (record numbers, national IDs, Thai names and
// addresses, Buddhist-era dates, codes from short lists), the same for the same seed.
std::string make_table_text(std::size_t size, unsigned seed = 2634);

}  // namespace velmora::bench
