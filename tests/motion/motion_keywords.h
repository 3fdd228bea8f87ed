// One valid statement for every motion keyword that compiles to a command
// instruction (hllcode 5); the output masks "outp_on" and "outp_off" are not among them.
#pragma once

namespace vorn::testing {

// A changed argument has to keep to the rules of its command. The values after an axis mask match
// its bits: gear(1, 6, 1.5, -0.5) has two slaves and so two ratios, pos_shift(1, 1) one axis and
// one value. inp_state(1, 2) is complete only without I/O expansion units, since each unit adds to
// the masks it needs. Two spellings of one command are entries of their own, such as kilim and
// kilimit, which share a keyword code. The array takes its length from the list, and inline lets
// several source files include it as one object.
inline constexpr const char* command_statements[] = {
    "start(1)", "stop(1)", "offset(1)", "en_bufbrk(1)", "en_motcp(1)", "en_index(1)", "stepper_on(1)",
    "clear_pos_table(1)", "clear_vel_table(1)", "gear_off(2)", "cam_off(2)", "gear_off_acc(2)", "cam_off_acc(2)",
    "sync(1)", "camgearmode(1)", "btrate(1)", "parread(1)", "clr_spl_table(1)",
    "pos_shift(1, 1)", "pos_preset(1, -1)", "en_posbrk(1, var1)", "trq_limit(1, 1)", "ddac(1, -1)",
    "en_errhlt(1, 1)", "en_err(1, 1)", "disabl_int(1, 1)", "disabl2_int(1, 1)", "en_encflt(1, 1, 1)",
    "en_probe(1)", "vecchg(1, 1)", "inp_state(1, 2)",
    "axmove(1, 0.5, 1000, 2.5)", "rel_axmove_s(1, 1, 1, 1)", "rel_axmove_t(1, 1, 1, 1)", "axmove_s(1, 1, 1, 1)",
    "segment(1, 1, 1, 1)", "axmove_t(1, 1, 1, 1)", "segment_s(1, 1, 1, 1)", "segment_t(1, 1, 1, 1)",
    "relmove(1, 1, 1, 1)", "rel_axmove_slave(1, 1, 1, 1)", "rel_axmove(1, 1, 1, 1)", "axmove_f(1, 1, 2, var1, 5)",
    "circle(3, 0, 0, 1000, 1.5, 0, 0)", "linear_move(1, 1, 1)", "linear_move_s(1, 1, 1, 1, 1)",
    "linear_move_t(1, 1, 1)",
    "gear(1, 6, 1.5, -0.5)", "gear_pos(1, 2, 1, 1)", "gear_probe(1, 2, 1, 1)", "cam(1, 2, 1, 1)",
    "cam_pos(1, 2, 1, 1, 1)", "cam_probe(1, 2, 1, 1, 1)", "cam_point(1, 2, 70000, 5, -1)",
    "ctrl(1, 1, 1, 1, 1)", "ctrl_ka(1, 1)", "kilim(1, 1)", "kilimit(1, 1)", "notch(1, 1, 1)", "velmode(1, 1)",
    "override(1)", "maxacc(1, 1)", "estop_acc(1, 1)", "cscale(1, 1)", "posbrk_out(1, 1, 1, 1, 1)",
    "reset(170, 170)", "vorn_autostart(on)", "sighll()",
    "viewvec(1, 1)", "vector4_block(3, 1)", "cubic_rate(5)", "cubic_scale(1, 1.5, 100000)",
    "cubic_int(1, 1, 1, 1)", "table_sel(1, 1)",
    "motor_par(1, 1)", "flux_current(1, 1)", "curr_offset(1, 1)", "curr_limit(3, 100, 10)",
    "curr_pid(1, 1, 1, 1)", "motor_tech(1, dc)", "pwm_freq(5, 20000, 10000)", "encod_mag(1, 1000, 4, 1)",
    "outgain(1, 1)",
};

}  // namespace vorn::testing
