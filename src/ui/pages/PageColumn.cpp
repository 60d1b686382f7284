#include "ui/pages/PageColumn.h"

#include "ui/hosts/ScrollNode.h"
#include "ui/kit/Kit.h"

namespace Vantorel::Ui {

std::unique_ptr<GridNode> PageColumn(NodePtr header, std::unique_ptr<StackNode> column, float maxWidth) {
    column->maxW = maxWidth;
    column->ha = Align::Start;
    column->va = Align::Start;
    return Kit::Rows(L"Auto,*", std::move(header), std::make_unique<ScrollNode>(std::move(column)));
}

}  // namespace Vantorel::Ui
