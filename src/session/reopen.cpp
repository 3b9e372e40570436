/*
 * Closes, sets parameters in list order and opens; if setParam throws, the data set stays closed.
 */
#include "session/reopen.h"

namespace session
{

void reopen(DataSet& dataSet, const Params& params)
{
    dataSet.close();
    for (const auto& p : params) {
        dataSet.setParam(p.first, p.second);
    }
    dataSet.open();
}

} // namespace session
