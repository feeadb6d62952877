#pragma once

namespace ostrel {

// The tool of a note page; never stored.
enum class NoteTool { text, pen, highlighter, eraser };

} // namespace ostrel
