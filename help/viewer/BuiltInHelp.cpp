// The text of Help on Help, the topics the viewer carries within itself.
#include "help/viewer/BuiltInHelp.h"

namespace slidora::help {

std::string_view HelpOnHelpText() {
    return R"(@help Help on Help
@contents 1

@topic 1 Using Help
The help window shows one topic at a time: its title at the top, its text
below. Words in colour are links: click one to go where it leads.

- [Moving between topics](2)
- [Finding a topic](3)
- [Pop-up and extra windows](4)

@topic 2 Moving between topics
## Links
Click *blue* words to jump to another topic in the same window. Click
*green* words to see a short explanation in a small pop-up window; click
anywhere or press Esc to close it again.

## The buttons
- *Contents* shows the list of the help file's main topics.
- *Search* opens the list of all topics, where you can look for a word.
- *Back* returns to the topic you saw before this one.

@topic 3 Finding a topic
Click *Search* to see every topic of the help file. Type a word into the box
at the top: the list keeps only the topics that contain it. Double-click a
topic, or choose it and click *Display*, to read it.

@topic 4 Pop-up and extra windows
A [pop-up window](popup 5) explains a single word and closes on the next
click. Some help files also open topics in extra windows of their own, with
their own titles: close them as you close any other window.

@topic 5 Pop-up window
A small window without a title bar that closes when you click anywhere or
press Esc.
)";
}

}  // namespace slidora::help
