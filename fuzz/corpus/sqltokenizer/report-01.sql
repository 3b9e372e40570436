select data_emissao_relatorio
  from vorla_pec.parametros
  where codigo_empresa = :codigo_empresa