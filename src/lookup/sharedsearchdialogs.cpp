/*
 * Creates both search dialogs as one object and publishes them through two non-owning pointers,
 * which are valid only while that object lives.
 */
#include "lookup/sharedsearchdialogs.h"

#include "lookup/globalsearch.h"
#include "lookup/reportsearch.h"

namespace lookup
{

SharedSearchDialogs::SharedSearchDialogs()
    : global_(std::make_unique<TF_PesquisaGlobal7>()),
      report_(std::make_unique<TF_PesquisaGlobal7Report>())
{
    F_PesquisaGlobal7 = global_.get();
    F_PesquisaGlobal7Report = report_.get();
}

SharedSearchDialogs::~SharedSearchDialogs()
{
    // This body runs before the members are destroyed, so neither pointer outlives its dialog.
    F_PesquisaGlobal7 = nullptr;
    F_PesquisaGlobal7Report = nullptr;
}

session::SessionScope::SharedFactory sharedSearchDialogs()
{
    return [] { return std::make_unique<SharedSearchDialogs>(); };
}

} // namespace lookup
