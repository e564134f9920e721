/*
 * Prints one line of name and value pairs that gathers a run's input, its intermediate sums and
 * matrices, and its output. It changes nothing in the state, so it shows the run's results only
 * when called after `pair_output` has been filled. Values are matched to names purely by position,
 * so the format and the arguments must change together.
 */
#include "sync/pair/summary.h"

#include "sync/pair/arithmetic.h"

// Expands to four arguments and evaluates `totals` four times. The colours lose their four
// fraction bits, so 1600 prints as 100, while the count is printed unscaled.
#define AVERAGES(totals) (totals).r >> 4, (totals).g >> 4, (totals).b >> 4, (totals).count
#define ELEMENTS(m) (m)[0], (m)[1], (m)[2], (m)[3], (m)[4], (m)[5], (m)[6], (m)[7], (m)[8]

namespace awb {

void print_sync_summary(const awbsync_core_state_t& core, awb_print_fn print)
{
    if (core.switches.info_enable == 0)
        return;
    const awb_sync_pair_input_t& in = core.pair_input;
    const PairOutput& out = core.pair_output;
    const awb_standby_info_t& master = in.master.standby();
    const awb_standby_info_t& slave = in.slave.standby();
    // The line prints the matrix elements with %d, so they go in as fixed-point integers.
    const Matrix3 ccm = to_fixed_point(core.advpp.master_ccm);
    const Matrix3 inverse = to_fixed_point(core.advpp.slave_inv_ccm);
    // The labels from AMR to ASB occur twice: the first set holds the output gains, the second the
    // `se_gain` values. A reader has to tell them apart by position.
    print(core.switches.info_enable,
          "[%s]BMCR:%d BMCG:%d BMCB:%d BSCR:%d BSCG:%d BSCB:%d BMSR:%d BMSG:%d BMSB:%d BSSR:%d BSSG:%d BSSB:%d "
          "BMSSER:%d BMSSEG:%d BMSSEB:%d BSSSER:%d BSSSEG:%d BSSSEB:%d METHOD:%d MLV:%d SLV:%d NCam:%d isSwitch:%d "
          "MRAvg:%d MGAvg:%d MBAvg:%d Mvalid:%d SRAvg:%d SGAvg:%d SBAvg:%d Svalid:%d "
          "C1:%d C2:%d C3:%d C4:%d C5:%d C6:%d C7:%d C8:%d C9:%d "
          "IC1:%d IC2:%d IC3:%d IC4:%d IC5:%d IC6:%d IC7:%d IC8:%d IC9:%d "
          "MPR:%d MPG:%d MPB:%d MDR:%d MDG:%d MDB:%d SPR:%d SPG:%d SPB:%d SDR:%d SDG:%d SDB:%d MHDR:%d SHDR:%d "
          "MSER:%d MSEG:%d MSEB:%d SSER:%d SSEG:%d SSEB:%d "
          "AMR:%d AMG:%d AMB:%d,ASR:%d ASG:%d ASB:%d AMR:%d AMG:%d AMB:%d ASR:%d ASG:%d ASB:%d\n",
          "awb_sync_algo_main", AWB_RGB(master.free_run_gain), AWB_RGB(slave.free_run_gain),
          AWB_RGB(master.standby_gain), AWB_RGB(slave.standby_gain), AWB_RGB(master.standby_se_gain),
          AWB_RGB(slave.standby_se_gain), core.sync_method, master.light_value, slave.light_value,
          core.last_display_cam, in.isSwitch, AVERAGES(core.advpp.stat_sum.master), AVERAGES(core.advpp.stat_sum.slave),
          ELEMENTS(ccm), ELEMENTS(inverse), AWB_RGB(in.master.pregain1()), AWB_RGB(core.prepared.master.cal.d65_gain),
          AWB_RGB(in.slave.pregain1()), AWB_RGB(core.prepared.slave.cal.d65_gain), in.master.hdr_pick.enable,
          in.slave.hdr_pick.enable, AWB_RGB(in.master.hdr_pick.se_gain), AWB_RGB(in.slave.hdr_pick.se_gain),
          AWB_RGB(out.master.gain), AWB_RGB(out.slave.gain), AWB_RGB(out.master.se_gain), AWB_RGB(out.slave.se_gain));
}

} // namespace awb
