/*
 * Runs one console line: parses it into words, finds the subclass table entry whose name equals
 * the upper-cased first word, calls that entry's handler on this controller and prints any
 * non-empty reply on the weakly held view. The table is scanned in order and ends at the first
 * null name, so a word not in the table yields the unknown-command reply.
 */
#include "ui/VelCommandLineController.h"

#include <new>

#include "core/VelRef.h"
#include "ui/VelCommandLine.h"
#include "ui/VelUICommandLineView.h"

VelCommandLineController::VelCommandLineController() = default;

VelCommandLineController::~VelCommandLineController() = default;

const VelCommandEntry* VelCommandLineController::commandTable() const
{
    return nullptr;
}

std::string VelCommandLineController::unknownCommandMessage(VelCommandLine* line)
{
    std::string message = "Unknown command";
    // For the line "foo bar" this gives "Unknown command: foo".
    if (const std::string* first = line ? line->word(0, false) : nullptr)
        message += ": " + *first;
    return message;
}

int8_t VelCommandLineController::execute(VelObject*, const std::string* line)
{
    const VelCommandEntry* table = commandTable();
    if (!line || !table)
        return -1;
    // A handler may drop the last outside reference to this controller.
    VelRef<VelCommandLineController> self(this);
    VelRef<VelCommandLine> parsed = VelRef<VelCommandLine>::adopt(new (std::nothrow) VelCommandLine());
    if (!parsed)
        return -1;
    std::string reply;
    // An all-space line gives no words; its one-space reply still reaches the view.
    if (parsed->parse(line->c_str()) == 0) {
        reply.push_back(' ');
    } else {
        // Parse found at least one word here, so word 0 exists.
        const std::string& command = *parsed->word(0, true);
        const VelCommandEntry* entry = table;
        while (entry->name && command != entry->name)
            ++entry;
        if (!entry->name)
            reply = unknownCommandMessage(parsed.get());
        else if (entry->handler)
            reply = (this->*entry->handler)(parsed.get());
    }
    if (!reply.empty())
        if (VelUICommandLineView* console = view_.get())
            console->print(reply.c_str(), 16);
    return 0;
}
