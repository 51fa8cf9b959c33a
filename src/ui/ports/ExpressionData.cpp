/*
 * Resolves the emoticon table through the current root's services.
 */
#include "ui/ports/ExpressionData.h"

#include "core/Services.h"

namespace ui {

ExpressionData& expressionData() {
  return core::Services::current().installIfMissing<ExpressionData, NoExpressionData>();
}

}  // namespace ui
