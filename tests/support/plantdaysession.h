// A session connected to the demo plant's day, for tests that build a report's data sets and
// template by hand.
#pragma once

#include "demodb.h"

#include "forms/reportlogo.h"
#include "session/globallibrary.h"
#include "session/serverroutines.h"
#include "session/sessionscope.h"
#include "session/settingstext.h"

namespace testdemo
{

struct PlantDaySession {
    PlantDaySession()
    {
        library.Connect(session::SettingsText::parse(settings(plantDay().folder)));
    }

    // A report's form state for the day: the demo line and date.
    template <class State> State stateOfTheDay() const
    {
        State state;
        state.filtros.idLinhaProducao = demo.demoLineId;
        state.filtros.dataAbate = demo.demoDate;
        return state;
    }
    // The company's logo, as the forms give it to their templates.
    forms::LogoSource logo()
    {
        return [this] { return session::LogotipoEmpresa(*library.DBXConnection()); };
    }

    const demodata::DemoResult& demo = plantDay().result;
    session::SessionScope scope;
    session::TGlobal_Library& library = scope.module();
};

} // namespace testdemo
