/*
 * Turns a command's argument list into options and file arguments, and wraps help text. ParseArgs
 * walks the arguments once, looks up each option name in the command's table and stores values
 * under that name in ParsedArgs, which Value and Values then read. A bad argument stops the parse
 * with UsageError, so a caller gets a complete result or none.
 */
#include "tool/tool_options.h"

namespace vesk::tool {
namespace {

// The pointer leads into the caller's table, so it lasts only as long as that table does.
const OptionSpec* FindOption(std::span<const OptionSpec> options, std::string_view name) {
  for (const OptionSpec& option : options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> ParsedArgs::Value(std::string_view option) const {
  const auto found = values_.find(option);
  // A switch is stored with an empty list, so Has finds it while Value gives nothing.
  if (found == values_.end() || found->second.empty()) return std::nullopt;
  return found->second.back();
}

std::vector<std::string> ParsedArgs::Values(std::string_view option) const {
  const auto found = values_.find(option);
  return found == values_.end() ? std::vector<std::string>{} : found->second;
}

ParsedArgs ParseArgs(std::string_view command, std::span<const OptionSpec> options,
                     const Args& args) {
  const std::string head = std::string(command) + ": ";
  ParsedArgs parsed;
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_done || arg == "-" || !arg.starts_with('-')) {
      parsed.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    // Only the first "=" of a "--" argument splits it: "--game=a=b" gives the name "--game" and
    // the value "a=b". Without one, npos makes substr keep the whole argument as the name.
    const size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    const OptionSpec* option = FindOption(options, name);
    if (option == nullptr) throw UsageError(head + "unknown option '" + name + "'");
    std::optional<std::string> value;
    if (equals != std::string::npos) {
      if (option->value_name.empty()) {
        throw UsageError(head + "option '" + name + "' takes no value");
      }
      value = arg.substr(equals + 1);
    } else if (!option->value_name.empty()) {
      // The next argument is the value whatever it looks like: a folder may start with a dash.
      if (i + 1 >= args.size()) {
        throw UsageError(head + "option '" + name + "' needs a value " +
                         std::string(option->value_name));
      }
      value = args[++i];
    }
    // Looking up the name creates its entry, which is how Has comes to see a switch without a
    // value.
    std::vector<std::string>& values = parsed.values_[name];
    // A switch given again changes nothing; a value given again would hide the first.
    if (!value) continue;
    values.push_back(*value);
    if (!option->repeatable && values.size() > 1) {
      throw UsageError(head + "option '" + name + "' given twice");
    }
  }
  return parsed;
}

// Fills lines greedily. With indent 2 and width 10, "one two six" breaks before "six", since 2 + 7
// + 1 + 3 = 13 is over 10. A word too long for the width stays whole on its own line.
std::string Wrapped(std::string_view text, size_t indent, size_t width) {
  std::string out;
  std::string line;
  const auto flush = [&] {
    if (line.empty()) return;
    out.append(indent, ' ');
    out += line;
    out += '\n';
    line.clear();
  };
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) flush();
    if (!line.empty()) line += ' ';
    line += word;
    start = end + 1;
  }
  flush();
  return out;
}

}  // namespace vesk::tool
