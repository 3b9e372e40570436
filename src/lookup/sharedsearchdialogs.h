// The two search dialogs every report form shares, as a session scope holds them.
#pragma once

#include "session/sessionscope.h"

#include <memory>

namespace lookup
{

class TF_PesquisaGlobal7;
class TF_PesquisaGlobal7Report;

// Makes F_PesquisaGlobal7 and F_PesquisaGlobal7Report and installs them; clears and frees
// them when destroyed.
class SharedSearchDialogs : public session::ScopedShared
{
public:
    SharedSearchDialogs();
    ~SharedSearchDialogs() override;

private:
    std::unique_ptr<TF_PesquisaGlobal7> global_;
    std::unique_ptr<TF_PesquisaGlobal7Report> report_;
};

// For SessionScope: a scope made with this owns the shared search dialogs.
session::SessionScope::SharedFactory sharedSearchDialogs();

} // namespace lookup
