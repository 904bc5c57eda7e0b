#pragma once

// Books that are odd but possible, for the double-entry view and the audit file: every invoice status,
// reverse charge, bank links before and after the invoice and for another amount, sub-cent expenses and
// allowances, an expense category that no longer exists, fixed assets and a loan, an opening bank
// balance. Replaces the documents of the demo administration (customers and suppliers stay).
void vul_boek_randgevallen();
