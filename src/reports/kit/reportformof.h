// The part of a report's parameter form that only differs by type: its data sets, its state and
// its template, made and wired the same way for every report.
#pragma once

#include "reports/kit/reportform.h"

#include "reportengine/datatable.h"
#include "reportengine/report.h"

#include <memory>

namespace kit
{

// Data: the report's data sets (cds_LinhaProducao, cds_Relatorio, openRelatorio(filtros));
// State: its form state (a FormState with its filtros); Printed: its template, made of the data
// sets, the state and the company's logo, with the rows of its last run (rows()); Printed::*Main
// its main report, the one that prints.
template <class Data, class State, class Printed, reportengine::Report Printed::*Main>
class ReportFormOf : public ReportForm
{
public:
    // Read by the band handlers; exposed for tests.
    const State& state() const { return state_; }
    Data& data() { return *data_; }
    Printed& report() { return *report_; }

protected:
    ReportFormOf(session::DbConnection& connection, Definition definition, QWidget* parent)
        : ReportForm(connection, std::move(definition), parent),
          data_(std::make_unique<Data>(&connection)),
          report_(std::make_unique<Printed>(*data_, state_, companyLogo()))
    {
    }

    // Lays out and connects the form; the report's constructor calls it, once its own members
    // exist, as the form's own controls are added then.
    void wire() { ReportForm::wire(data_->cds_LinhaProducao, state_, state_.filtros); }

    void openMain() override { data_->openRelatorio(state_.filtros); }
    const session::DataSet& mainData() const override { return data_->cds_Relatorio; }
    reportengine::Report& printedReport() override { return (*report_).*Main; }
    QList<reportengine::DataTable> printedRows() const override
    {
        const auto rows = report_->rows();
        return rows ? rows->tables() : QList<reportengine::DataTable>();
    }

    State state_;
    std::unique_ptr<Data> data_;
    std::unique_ptr<Printed> report_;
};

} // namespace kit
