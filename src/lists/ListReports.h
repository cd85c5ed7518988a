#pragma once

namespace qmz3::print {
class ReportRegistry;
}

namespace qmz3::lists {

// Registers the list reports for the print run: 物件概要, プルーフリスト, 参照リスト, エラーリスト,
// 材種リスト, 鋼材リスト, ボルトリスト and 溶接リスト.
void registerListReports(print::ReportRegistry &registry);

} // namespace qmz3::lists
