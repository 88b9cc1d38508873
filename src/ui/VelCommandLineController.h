// Maps a console line's first word to a handler of a subclass and prints
// the handler's answer on the console view it is linked to. The base has no
// command table and executes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "core/VelObject.h"
#include "core/VelWeak.h"
#include "ui/VelUICommandLineView.h"

class VelCommandLine;
class VelCommandLineController;

struct VelCommandEntry {
    using Handler = std::string (VelCommandLineController::*)(VelCommandLine* line);

    const char* name;  // upper case; null ends the table
    Handler handler;   // null leaves the reply empty
};

class VelCommandLineController : public VelObject {
public:
    VelCommandLineController();
    ~VelCommandLineController() override;

    // The entries, ended by a null name; null for none.
    virtual const VelCommandEntry* commandTable() const;
    // "Unknown command", then ": " and the first word as typed when there is one.
    virtual std::string unknownCommandMessage(VelCommandLine* line);

    // Held weakly; the view does not learn of it (its owner links both ways).
    void setView(VelUICommandLineView* view) { view_.set(view); }
    VelUICommandLineView* view() const { return view_.get(); }

    // -1 for a null line or without a table (nothing printed); else 0 after
    // the reply (one space for an empty line) went to a live view.
    int8_t execute(VelObject* sender, const std::string* line);

    // A table entry for a handler of a subclass.
    template <typename T>
    static constexpr VelCommandEntry entry(const char* name, std::string (T::*handler)(VelCommandLine*))
    {
        return VelCommandEntry{name, static_cast<VelCommandEntry::Handler>(handler)};
    }

private:
    VelWeak<VelUICommandLineView> view_;
};
