#pragma once

// The command line of veskvol-tool's commands, parsed as other command-line tools parse theirs:
// each command declares its options, and one parser reads them for all.

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::tool {

using Args = std::vector<std::string>;

// A wrong use of the command line. The dispatcher prints the message and a hint on the error
// stream and exits with kExitUsage.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One long option of a command.
struct OptionSpec {
  std::string_view name;        // with its dashes: "--game"
  std::string_view value_name;  // the value it takes, as the usage names it ("DIR"); empty: none
  std::string_view help;        // one sentence for the command's help
  bool repeatable = false;      // given more than once, each value counts
};

// A command's arguments after parsing: its options and the other arguments, in order.
class ParsedArgs {
 public:
  bool Has(std::string_view option) const { return values_.contains(std::string(option)); }
  // The value of an option given once, nothing when it is absent.
  std::optional<std::string> Value(std::string_view option) const;
  // Every value of a repeatable option, in order.
  std::vector<std::string> Values(std::string_view option) const;

  std::vector<std::string> files;  // the arguments that are no options ("-" is one)

 private:
  friend ParsedArgs ParseArgs(std::string_view, std::span<const OptionSpec>, const Args&);
  std::map<std::string, std::vector<std::string>, std::less<>> values_;
};

// Reads `args` against the command's `options`: "--name value" and "--name=value" give a value,
// an option may stand before, between or after the other arguments, "--" ends the options and
// "-" alone is an argument. Throws UsageError, the message headed by `command`, for an unknown
// option, a value missing or given to an option that takes none, and an option given twice that
// is not repeatable.
ParsedArgs ParseArgs(std::string_view command, std::span<const OptionSpec> options,
                     const Args& args);

// `text` broken into lines of at most `width` characters at its blanks, each line after
// `indent` blanks and ending with a line feed.
std::string Wrapped(std::string_view text, size_t indent, size_t width = 79);

}  // namespace vesk::tool
