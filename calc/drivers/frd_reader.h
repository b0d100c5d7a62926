// Reading a driver's frequency-response file (".frd", as measurement and design programs write
// them): a point a line, frequency in hertz, level in dB and, optionally, phase in degrees; and
// writing one back the same way.
#pragma once

#include "calc/drivers/driver_response.h"
#include "calc/result.h"
#include "calc/units.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace crossover {

// The largest file read, in bytes: 10 MB.
inline constexpr std::uintmax_t LargestResponseFileBytes = 10 * units::BytesPerMegabyte;

// The response in a file's bytes, named `name`. Comment and header lines before the data
// (starting with *, #, ; or //, or whose first field is not a number), blank lines and text after
// the data ("End of data") are skipped; a UTF-8 byte-order mark, UTF-16 with its byte-order mark,
// CRLF line ends, fields separated by spaces, tabs, ; or , and decimal commas where the fields are
// not separated by commas are taken; points at 0 Hz are left out and counted; points are sorted,
// duplicate frequencies averaged and the phase unwrapped; columns after the third are ignored.
// The phase is kept only when every point has one. An impedance file (".zma", or a header that
// names impedance or ohms) and a response of more than MostDriverPoints points are refused. A
// failure gives the reason and, for one line's fault, that line.
[[nodiscard]] Result<DriverResponse> readResponse(std::string_view bytes, std::string name);

// The same from a file, named by its file name; larger files than LargestResponseFileBytes and
// paths that are not a regular file that can be read are refused, with the reason.
[[nodiscard]] Result<DriverResponse> loadResponse(const std::filesystem::path& path);

// How a refusal reads: "tweeter.frd, line 12: not a number".
[[nodiscard]] std::string refusalText(std::string_view name, const Failure& failure);

// A response as a file reads it back: a "*" comment line with `title`, then "frequency level
// phase" a line with a point as the decimal separator.
[[nodiscard]] std::string responseFileText(std::string_view title,
                                           std::span<const double> frequencies,
                                           std::span<const double> levelDb,
                                           std::span<const double> phaseDegrees);

} // namespace crossover
